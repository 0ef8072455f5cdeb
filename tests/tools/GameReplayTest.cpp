// Finished games recorded in a run and played back alone, in a fresh engine, from their payloads.
#include "game/scenes/ShareTuning.hpp"
#include "tools/GameRecord.hpp"
#include "tools/ReplayRun.hpp"
#include "tools/Session.hpp"

#include <gtest/gtest.h>

namespace tp::test {
namespace {

SessionOptions Bot(std::uint64_t seed, int games) {
    SessionOptions o;
    o.bot = true, o.games = games, o.seed = seed, o.quiet = true;
    return o;
}

TEST(GameReplay, EveryGameOfASessionReplaysAloneToTheSameEnd) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SessionResult run = RunSession(Bot(seed, 3));
        ASSERT_EQ(run.exitCode, 0) << run.error;
        ASSERT_EQ(run.payloads.size(), run.games.size());
        for (std::size_t i = 0; i < run.payloads.size(); ++i) {
            ReplayOutcome r = RunReplay(run.payloads[i], {.print = false});
            ASSERT_EQ(r.exitCode, 0) << r.refusal;
            EXPECT_TRUE(r.verified) << "seed " << seed << " game " << i + 1 << ": " << r.reason;
            EXPECT_EQ(r.score, run.games[i].score) << "seed " << seed << " game " << i + 1;
        }
    }
}

} // namespace
} // namespace tp::test
