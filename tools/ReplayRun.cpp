#include "tools/ReplayRun.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/object/Engine.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/replay/GameReplay.hpp"
#include "game/replay/ReplayViewer.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/share/ShareTuning.hpp"
#include "game/share/StateHash.hpp"
#include "tools/ScratchSaves.hpp"

#include <cstdio>

namespace tp {

namespace {
void Print(const std::string& stock, int score, std::uint64_t hash, bool verified,
           const std::string& reason) {
    std::printf("replay start %s\nreplay score %d\nreplay hash %s\n", stock.c_str(), score,
                StateHash::Hex(hash).c_str());
    if (verified)
        std::puts("replay verified");
    else
        std::printf("replay not verified: %s\n", reason.c_str());
    std::fflush(stdout);
}
} // namespace

int RefuseReplay(const std::string& why, const ReplayRunOptions& o) {
    std::fprintf(stderr, "tidepop: %s: %s\n", o.option.c_str(), why.c_str());
    if (!o.headless) {
        // The viewer shows why, in place of the game.
        RegisterGameScenes();
        EngineConfig config;
        config.headless = false;
        Engine engine(config);
        ReplayViewer viewer(engine, nullptr, why);
        ViewerOptions v = viewer.Options();
        v.width = o.windowWidth, v.height = o.windowHeight, v.seconds = o.seconds,
        v.screenshot = o.screenshot;
        RunViewer(engine, v);
    }
    return 2;
}

ReplayOutcome RunReplay(const std::vector<std::uint8_t>& payload, const ReplayRunOptions& o) {
    ReplayOutcome out;
    GameRecord record;
    if (!record.Decode(payload, share::kRulesVersion, out.refusal)) {
        out.exitCode = RefuseReplay(out.refusal, o);
        return out;
    }
    // Never the viewer's own saves: a folder of the replay's own, removed afterwards.
    SaveFileStore& store = SaveFileStore::Shared();
    ScratchSaves scratch;
    std::string why;
    if (!scratch.Make(std::string(), why)) {
        std::fprintf(stderr, "tidepop: %s: %s\n", o.option.c_str(), why.c_str());
        out.refusal = why;
        out.exitCode = 1;
        return out;
    }
    const std::string oldFolder = store.Folder();
    const std::string stock = record.values.Stock();
    bool replayEnded = false;
    store.SetFolder(scratch.Path());
    {
        // The replay's stand-in network goes with the replay: whatever plays next in this process (a test)
        // meets none of its banner.
        struct NetworkOfTheReplay {
            ~NetworkOfTheReplay() { AdNetwork::Set(nullptr); }
        } networkOfTheReplay;
        EngineConfig config;
        config.headless = o.headless;
        config.screenWidth = record.screen.width, config.screenHeight = record.screen.height;
        Engine engine(config);
        GameReplay replay(engine, std::move(record));
        replay.Begin();
        if (o.headless) {
            while (!replay.Finished()) engine.Step(1);
        } else {
            ReplayViewer viewer(engine, &replay, "");
            ViewerOptions v = viewer.Options();
            v.width = o.windowWidth, v.height = o.windowHeight, v.seconds = o.seconds,
            v.screenshot = o.screenshot;
#ifdef __EMSCRIPTEN__
            // The page's loop never comes back here: the lines go to the page's output once the replay ends.
            if (o.print)
                v.frame = [frame = v.frame, &replay, printed = false](double seconds) mutable {
                    frame(seconds);
                    if (printed || !replay.Finished()) return;
                    printed = true;
                    Print(replay.record().values.Stock(), replay.score(), replay.hash(), replay.verified(),
                          replay.reason());
                };
#endif
            out.exitCode = RunViewer(engine, v);
        }
        replayEnded = replay.Finished();
        out.verified = replay.verified();
        out.score = replay.score();
        out.hash = replay.hash();
        out.reason = replay.reason();
    }
    store.SetFolder(oldFolder);
    if (o.print && (o.headless || replayEnded)) Print(stock, out.score, out.hash, out.verified, out.reason);
    return out;
}

} // namespace tp
