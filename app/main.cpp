// tidepop: the game, its headless runs and its support tools.
#include "app/ChallengeCommand.hpp"
#include "app/DumpData.hpp"
#include "app/Options.hpp"
#include "app/Playback.hpp"
#include "app/SessionCommand.hpp"
#include "app/ShareCommand.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/object/Engine.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/core/SaveNotice.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/share/GameRecorder.hpp"
#include "game/share/LinkSharer.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ScratchSaves.hpp"

#ifndef __EMSCRIPTEN__
#include "tools/ArtSheet.hpp"
#include "tools/Screens.hpp"
#endif

#include <cstdio>
#include <filesystem>

namespace {

int Run(int argc, char** argv) {
    std::string error;
    auto options = tp::ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tidepop: %s\n%s", error.c_str(), tp::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(tp::UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::puts("tidepop " TIDEPOP_VERSION);
        return 0;
    }
    tp::SaveFileStore& store = tp::SaveFileStore::Shared();
    if (options->dataDir) {
        std::error_code ec;
        std::string folder = std::filesystem::absolute(*options->dataDir, ec).lexically_normal().string();
        if (ec || (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))) {
            std::fprintf(stderr, "tidepop: --data-dir: %s is not a folder\n", options->dataDir->c_str());
            return 2;
        }
        options->dataDir = folder;
        store.SetFolder(folder);
    }
#ifdef __EMSCRIPTEN__
    // Tools for the desktop: the page never asks for them, and their code stays out of its download.
    if (options->artSheet)
        return tp::RefuseOption("--art-sheet", "the browser build does not draw the art sheet");
    if (options->screens) return tp::RefuseOption("--screens", "the browser build does not draw the screens");
#else
    if (options->artSheet) return tp::ArtSheet::Write(*options->artSheet) ? 0 : 1;
    if (options->screens) return tp::WriteScreens(*options->screens) ? 0 : 1;
#endif
    if (options->dumpData) return tp::DumpData(options->dataDir.value_or(""));
    // Failures stay out of play, but whoever started the program hears once that progress is not being kept,
    // and once more when it is again.
    const tp::SaveFileStore::StatusListener tellStderr = [](bool failing, const std::string& why) {
        if (failing)
            std::fprintf(stderr, "tidepop: progress cannot be saved: %s\n", why.c_str());
        else
            std::fputs("tidepop: progress is saved again\n", stderr);
    };
    store.SetStatusListener(tellStderr);
    tp::RegisterGameScenes();
    // The friend's game is verified first: its replay sets up and takes down an engine and a network.
    if (auto code = tp::PrepareGameMode(*options)) return *code;
    tp::InstallAdNetwork(options->adInterval);
    if (auto code = tp::RunShareCommand(*options)) return *code;
    if (auto code = tp::RunSessionCommand(*options)) return *code;
    // Headless and scripted runs are tools: they play on a scratch copy of the saves unless told otherwise.
    tp::ScratchSaves scratch;
    if ((options->headless || options->input) && !options->writeDataDir) {
        if (!scratch.Make(store.Folder(), error)) {
            std::fprintf(stderr, "tidepop: %s\n", error.c_str());
            return 1;
        }
        store.SetFolder(scratch.Path());
    }
    int first = options->startScene >= 0 ? options->startScene : 0;
    tp::EngineConfig config;
    config.headless = options->headless;
    config.screenWidth = options->screenWidth, config.screenHeight = options->screenHeight;
#ifdef __EMSCRIPTEN__
    // The browser holds its audio until the first touch: the page opens it then, not before the first frame.
    config.audioOnRequest = true;
#endif
    tp::Engine engine(config);
    // A player at the window sees it too, not only whoever reads stderr.
    tp::SaveNotice saveNotice(engine, store, tellStderr);
    engine.Module<tp::GameRecorder>().site =
        options->site.value_or(tp::share::kSite); // every game, for its link
#ifndef __EMSCRIPTEN__
    // The Share button's way out (the web backend hands the bytes to the page instead).
    tp::Share::SetSharer(tp::LinkSharer::Make(options->site.value_or(tp::share::kSite)));
#endif
    std::int64_t lastInputFrame = 0;
    if (!tp::StartPlayback(*options, engine, error, lastInputFrame)) { // seeds, input, trace
        std::fprintf(stderr, "tidepop: %s\n", error.c_str());
        return 2;
    }
    // The menu scene makes the store, and it has loaded the records by the time play begins.
    if (first != 0) tp::StartDataContainer();
    int frames = options->frames.value_or(0);
    // Played touches without a length: run on until the last launch has surely come home.
    if (options->input && !options->frames && !options->seconds) frames = int(lastInputFrame) + 600;
    const float* inset = options->safeArea;
    tp::SafeAreaInsets safe{inset[0], inset[1], inset[2], inset[3]};
    if (options->headless) {
        int code = tp::RunHeadless(engine, {.firstScene = first,
                                            .seconds = options->seconds.value_or(0),
                                            .frames = frames,
                                            .fps = options->fps,
                                            .screenshot = options->screenshot,
                                            .safeArea = safe});
        if (options->hash) tp::PrintStateHash(engine);
        return code;
    }
    return tp::RunWindow(engine, {.firstScene = first,
                                  .seconds = options->seconds.value_or(0),
                                  .screenshot = options->screenshot,
                                  .safeArea = safe});
}

} // namespace

int main(int argc, char** argv) {
    // In the page a loop of frames never comes back here: only a program that ends early does.
    const int code = Run(argc, argv);
    if (code != 0) tp::ProgramEnded(code);
    return code;
}
