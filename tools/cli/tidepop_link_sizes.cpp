// tidepop_link_sizes: how long shared links are, over the autoplayer's games (docs/sharing.md).
//
//     tidepop_link_sizes [--seeds N] [--games N] [--skill X] [--drag-ticks N]    a Markdown table on stdout
//
// Plays N seeds (1 to N) of the autoplayer, as `tidepop --bot --seed S` does, on scratch saves, and
// measures each finished game's link in characters (the payload, deflated, base64url, behind the default
// site): the median, the 90th percentile and the longest game's. Every link is also replayed to check it.
// --drag-ticks N makes every aim a slow drag of N ticks with a move each tick, as a person's thumb sends.
#include "game/share/GameRecord.hpp"
#include "game/share/ShareLink.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ReplayRun.hpp"
#include "tools/Session.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    using namespace tp;
    int seeds = 20, games = 1, dragTicks = 0;
    float skill = 1;
    for (int i = 1; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (more && !std::strcmp(argv[i], "--seeds")) {
            seeds = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--games")) {
            games = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--drag-ticks")) {
            dragTicks = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--skill")) {
            skill = float(std::atof(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--seeds N] [--games N] [--skill X] [--drag-ticks N]\n", argv[0]);
            return 2;
        }
    }
    if (seeds < 1 || games < 1 || dragTicks < 0 || dragTicks > 600) {
        std::fprintf(
            stderr,
            "tidepop_link_sizes: --seeds and --games need a count of 1 or more, --drag-ticks 0 to 600\n");
        return 2;
    }
    struct Game {
        int seed, game, chars, score;
        std::size_t payload, events;
        double seconds;
    };
    std::vector<Game> all;
    int unverified = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        SessionOptions o;
        o.bot = true, o.games = games, o.seed = std::uint64_t(seed), o.skill = skill, o.quiet = true;
        o.dragTicks = dragTicks;
        SessionResult run = RunSession(o);
        if (run.exitCode != 0) return run.exitCode;
        for (std::size_t i = 0; i < run.payloads.size(); ++i) {
            const auto& p = run.payloads[i];
            GameRecord g;
            std::string why;
            if (!g.Decode(p, share::kRulesVersion, why)) {
                std::fprintf(stderr, "tidepop_link_sizes: seed %d game %zu: %s\n", seed, i + 1, why.c_str());
                return 1;
            }
            ReplayRunOptions quiet;
            quiet.print = false;
            if (!RunReplay(p, quiet).verified) ++unverified;
            all.push_back({seed, int(i) + 1, int(ShareLink::Make(share::kSite, p).size()), g.score, p.size(),
                           g.events.size(), g.length / 60.0});
        }
    }
    std::printf("| seed | game | score | game s | events | payload bytes | link chars "
                "|\n|---|---|---|---|---|---|---|\n");
    for (const Game& g : all)
        std::printf("| %d | %d | %d | %.1f | %zu | %zu | %d |\n", g.seed, g.game, g.score, g.seconds,
                    g.events, g.payload, g.chars);
    std::vector<int> chars;
    for (const Game& g : all) chars.push_back(g.chars);
    std::sort(chars.begin(), chars.end());
    // Nearest rank: values that were measured, never one between two.
    auto rank = [&](double q) {
        return chars[std::min(chars.size() - 1, std::size_t(std::ceil(q * double(chars.size()))) - 1)];
    };
    const Game& longest = *std::max_element(
        all.begin(), all.end(), [](const Game& a, const Game& b) { return a.seconds < b.seconds; });
    std::printf("\n%zu games: link median %d chars, 90th percentile %d, longest game (seed %d, %.1f s) %d, "
                "largest %d; %d not verified\n",
                all.size(), rank(0.5), rank(0.9), longest.seed, longest.seconds, longest.chars, chars.back(),
                unverified);
    return unverified == 0 ? 0 : 1;
}
