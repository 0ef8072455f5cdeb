#include "app/SessionCommand.hpp"

#include "app/ChallengeCommand.hpp"

#include "game/core/Trace.hpp"
#include "game/share/StateHash.hpp"
#include "tools/Session.hpp"

#include <cstdio>

namespace tp {

std::optional<int> RunSessionCommand(const Options& o) {
    if (!o.bot && !o.record && !o.replay) return std::nullopt;
    if (o.input) {
        std::fputs(
            "tidepop: --input plays its own touches: it does not go with --bot, --record or --replay\n",
            stderr);
        return 2;
    }
    if (o.bot && o.replay) {
        std::fputs("tidepop: --replay plays recorded touches: it does not go with --bot\n", stderr);
        return 2;
    }
    if (o.trace && !Trace::Open(*o.trace)) {
        std::fprintf(stderr, "tidepop: --trace: cannot write %s\n", o.trace->c_str());
        return 2;
    }
    SessionOptions s;
    s.bot = o.bot;
    s.games = o.games;
    s.skill = o.botSkill;
    s.adInterval = o.adInterval;
    s.seed = o.seed;
    s.dataDir = o.dataDir;
    s.writeDataDir = o.writeDataDir;
    s.record = o.record;
    s.replay = o.replay;
    s.hash = o.hash;
    s.site = o.site;
    s.json = o.json;
    // The autoplayer and replays always run headless: they go at the simulation's speed. In the
    // browser, where a page shows nothing else, the autoplayer plays in the window.
#ifdef __EMSCRIPTEN__
    s.headless = o.headless || o.replay;
#else
    s.headless = o.headless || o.bot || o.replay;
#endif
    s.screenWidth = o.screenWidth, s.screenHeight = o.screenHeight;
    s.startScene = o.startScene >= 0 ? o.startScene : 0;
    s.frames = o.frames;
    s.fps = o.fps;
    s.seconds = o.seconds;
    SessionResult result = RunSession(s);
    if (result.exitCode == 0 && o.daily && o.bot) ReportDaily(o, result.payloads);
    if (result.exitCode == 0 && (o.challengeLink || o.challengePayload) && o.bot)
        return ReportChallenge(o, result.payloads);
    return result.exitCode;
}

void PrintStateHash(const Engine& engine) {
    std::printf("hash %s\n", StateHash::Hex(StateHash::Of(engine)).c_str());
    std::fflush(stdout);
}

} // namespace tp
