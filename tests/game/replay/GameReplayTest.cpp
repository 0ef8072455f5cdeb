// Finished games recorded in a run and played back alone, in a fresh engine, from their payloads.
#include "game/replay/GameReplay.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/FileOps.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/Trace.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/GameRecorder.hpp"
#include "game/share/ShareLink.hpp"
#include "game/share/ShareTuning.hpp"
#include "game/share/StateHash.hpp"
#include "tests/tools/BotRun.hpp"
#include "tools/ReplayRun.hpp"
#include "tools/ScratchSaves.hpp"
#include "tools/Session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tp::test {
namespace {

ReplayRunOptions Quiet() {
    ReplayRunOptions o;
    o.print = false;
    return o;
}

// Every game of the run replays alone to the score and state it ended in.
void ExpectEveryGameVerified(const SessionResult& run, const std::string& what) {
    ASSERT_EQ(run.exitCode, 0) << what << ": " << run.error;
    ASSERT_EQ(run.payloads.size(), run.games.size()) << what;
    for (std::size_t i = 0; i < run.payloads.size(); ++i) {
        ReplayOutcome r = RunReplay(run.payloads[i], Quiet());
        ASSERT_EQ(r.exitCode, 0) << what << " game " << i + 1 << ": " << r.refusal;
        EXPECT_TRUE(r.verified) << what << " game " << i + 1 << ": " << r.reason;
        EXPECT_EQ(r.score, run.games[i].score) << what << " game " << i + 1;
    }
}

std::size_t Traced(std::string_view event) {
    return Trace::Parsed(event).size();
}

TEST(GameReplay, EveryGameOfASessionReplaysAloneToTheSameEnd) {
    // Games after the first start from whatever the run left: a used physics world, generators far into
    // their sequences, a prize drawn and shells exchanged in the menu between games.
    for (std::uint64_t seed : {1u, 2u, 5u, 11u}) {
        Trace::Capture();
        SessionResult run = RunSession(Bot(seed, 3));
        const std::size_t prizes = Traced("prize"), exchanges = Traced("exchange");
        Trace::Close();
        ExpectEveryGameVerified(run, "seed " + std::to_string(seed));
        if (seed == 5) {
            EXPECT_GE(prizes, 1u) << "no game came after a prize draw";
            EXPECT_GE(exchanges, 1u) << "no game came after the shop";
        }
    }
}

TEST(GameReplay, PausesAndAChangeOfScreenMidGameReplayAsPlayed) {
    // The first game is paused by the back gesture and resumed by it, the second hidden (which pauses it)
    // and resumed, and the third sees its window change shape and safe area twice.
    SessionOptions o = Bot(5, 3);
    int game = 0;
    std::uint64_t started = 0;
    o.beforeTick = [&](Engine& engine) {
        GameRecorder& rec = engine.Module<GameRecorder>();
        if (!rec.Recording()) return;
        if (rec.StartFrame() != started) started = rec.StartFrame(), ++game;
        const std::uint64_t t = engine.clock().Frame() - started;
        Input& input = engine.Module<Input>();
        if (game == 1 && (t == 300 || t == 420)) input.Back();
        if (game == 2 && t == 300) input.Hidden();
        if (game == 2 && t == 400) input.Back();
        if (game == 3 && t == 200) {
            engine.SetScreenSize(1080, 2400);
            engine.Module<UiSystem>().SetSafeAreaInsets({0, 120, 0, 60});
        }
        if (game == 3 && t == 900) {
            engine.SetScreenSize(1200, 1920);
            engine.Module<UiSystem>().SetSafeAreaInsets({});
        }
    };
    Trace::Capture();
    SessionResult run = RunSession(o);
    const std::size_t pauses = Traced("pause"), resumes = Traced("resume");
    Trace::Close();
    ASSERT_EQ(game, 3);
    EXPECT_GE(pauses, 2u);
    EXPECT_GE(resumes, 2u);
    ExpectEveryGameVerified(run, "paused and resized");
}

TEST(GameReplay, AMovedTouchStillPlaysButIsNotVerified) {
    SessionResult run = RunSession(Bot(2, 1));
    ASSERT_EQ(run.payloads.size(), 1u);
    GameRecord g;
    std::string why;
    ASSERT_TRUE(g.Decode(run.payloads[0], share::kRulesVersion, why)) << why;
    // The first shot aimed 40 pixels to the side, from the finger going down to its lift: a well-formed
    // link of another game.
    auto lift = std::find_if(g.events.begin(), g.events.end(), [](const GameRecord::Event& e) {
        return e.kind == GameRecord::Event::Kind::Up;
    });
    ASSERT_NE(lift, g.events.end());
    for (auto e = g.events.begin(); e <= lift; ++e)
        if (e->kind == GameRecord::Event::Kind::Move || e->kind == GameRecord::Event::Kind::Up) e->x += 40;
    ReplayOutcome r = RunReplay(g.Encode(), Quiet());
    ASSERT_EQ(r.exitCode, 0) << r.refusal;
    EXPECT_FALSE(r.verified);
    EXPECT_FALSE(r.reason.empty());
}

std::vector<std::uint8_t> PinnedPayload() {
    std::string link, why;
    EXPECT_EQ(
        FileOps::ReadLimited(TIDEPOP_SOURCE_DIR "/tests/game/replay/pinned-game.link", 1 << 20, link, why),
        FileOps::ReadStatus::Ok)
        << why;
    std::vector<std::uint8_t> payload;
    EXPECT_TRUE(ShareLink::Read(link, payload, why)) << why;
    return payload;
}

// Ticks of `record` replayed in a fresh engine on scratch saves, until it has finished; the first tick at
// which an object of the play scene stood somewhere no object can be (not finite, or far out of the
// field), or 0.
std::uint32_t FirstTickOutOfPlace(const GameRecord& record) {
    ScratchSaves scratch;
    std::string why;
    EXPECT_TRUE(scratch.Make("", why)) << why;
    const std::string old = SaveFileStore::Shared().Folder();
    SaveFileStore::Shared().SetFolder(scratch.Path());
    std::uint32_t bad = 0;
    {
        Engine engine(EngineConfig{.screenWidth = record.screen.width, .screenHeight = record.screen.height});
        GameReplay replay(engine, record);
        replay.Begin();
        while (!bad && !replay.Finished()) {
            engine.Step(1);
            for (const auto& o : engine.activeScene().objects()) {
                Vec3 p = o->transform().position();
                if (!(std::fabs(p.x) < 1e4f && std::fabs(p.y) < 1e4f && std::fabs(p.z) < 1e4f))
                    bad = replay.Tick();
            }
        }
    }
    SaveFileStore::Shared().SetFolder(old);
    return bad;
}

TEST(GameReplay, AGameAtTheLongestClockKeepsItsObjectsInPlaceAndOneBeyondIsRefused) {
    // The pinned game begun after the longest run a link may have behind it: another game (the shake
    // reads the clock), but every object stays in the field all through it. A clock of 2^56 ticks, far
    // past it, once threw the physics out; it is refused before anything plays.
    GameRecord g;
    std::string why;
    ASSERT_TRUE(g.Decode(PinnedPayload(), share::kRulesVersion, why)) << why;
    g.clockNow = GameRecord::kMaxClockTicks, g.clockFrame = GameRecord::kMaxClockFrames;
    ReplayOutcome r = RunReplay(g.Encode(), Quiet());
    ASSERT_EQ(r.exitCode, 0) << r.refusal;
    EXPECT_EQ(FirstTickOutOfPlace(g), 0u);

    g.clockNow = std::int64_t(1) << 56;
    r = RunReplay(g.Encode(), Quiet());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.refusal, "damaged: the recording holds a clock no running game has");
    EXPECT_NE(FirstTickOutOfPlace(g), 0u) << "the bound guards against nothing now";
}

TEST(GameReplay, TheRecordedBannerGoesWithTheReplay) {
    // The replay plays under the banner it was recorded with; whatever plays after it in the process
    // (the next test, the game after a viewer) must not lay itself out around that banner.
    GameRecord g;
    std::string why;
    ASSERT_TRUE(g.Decode(PinnedPayload(), share::kRulesVersion, why)) << why;
    g.bannerHeight = 160;
    {
        Engine engine({.screenWidth = g.screen.width, .screenHeight = g.screen.height});
        GameReplay replay(engine, g);
        replay.Begin();
        EXPECT_EQ(AdNetwork::Get().BannerHeight(BannerSize::AdaptiveSmart), 160);
    }
    EXPECT_EQ(AdNetwork::Get().BannerHeight(BannerSize::AdaptiveSmart), 0);
}

TEST(GameReplay, RulesVersionGuard) {
    // A game recorded under the current rules (the autoplayer's, seed 7), kept as its link. When it no
    // longer replays verified, play has changed: bump share::kRulesVersion in game/share/ShareTuning.hpp
    // (older links are then refused with a reason instead of replaying wrongly) and record the link again:
    //     tidepop --bot --games 1 --seed 7 --data-dir D --write-data-dir
    //     tidepop --share-link --data-dir D > tests/game/replay/pinned-game.link
    std::string link, why;
    ASSERT_EQ(
        FileOps::ReadLimited(TIDEPOP_SOURCE_DIR "/tests/game/replay/pinned-game.link", 1 << 20, link, why),
        FileOps::ReadStatus::Ok)
        << why;
    std::vector<std::uint8_t> payload;
    ASSERT_TRUE(ShareLink::Read(link, payload, why)) << why;
    ReplayOutcome r = RunReplay(payload, Quiet());
    ASSERT_EQ(r.exitCode, 0) << r.refusal << ": share::kRulesVersion changed; record the pinned game again";
    EXPECT_TRUE(r.verified)
        << "the pinned game ends elsewhere now (" << r.reason
        << "): play changed. Bump share::kRulesVersion (now " << share::kRulesVersion
        << ") in game/share/ShareTuning.hpp and record tests/game/replay/pinned-game.link again.";
}

} // namespace
} // namespace tp::test
