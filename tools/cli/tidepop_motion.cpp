// tidepop_motion: where a fast display draws the ball, frame by frame, with
// and without drawing between ticks. The simulation ticks at 60 Hz; a 120 Hz
// display draws two frames per tick.
//
//     tidepop_motion [--hz N] [--frames N]     a Markdown table on stdout
//
// It plays one seeded launch on the real play scene, in a scratch save folder
// of its own, so the player's saves are never read or written.
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/ball/BallControler.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/Scenes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tp;
    int hz = 120, frames = 24;
    for (int i = 1; i < argc; ++i) {
        bool more = i + 1 < argc;
        if (more && !std::strcmp(argv[i], "--hz")) {
            hz = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--frames")) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--hz N] [--frames N]\n", argv[0]);
            return 2;
        }
    }
    if (hz < 10 || hz > 480 || frames < 1 || frames > 10000) {
        std::fprintf(stderr, "tidepop_motion: --hz takes 10 to 480 and --frames 1 to 10000\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "tidepop-motion-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "tidepop_motion: cannot make a scratch folder under %s\n",
                     fs::temp_directory_path().c_str());
        return 1;
    }
    SaveFileStore::Shared().SetFolder(tmpl);
    int code = 0;
    {
        Engine engine({.screenWidth = 1080, .screenHeight = 1920});
        auto& render = engine.Module<RenderSystem>();
        render.drawing = false; // positions only
        RegisterGameScenes();
        SeedGame(7);
        EnsureDataContainer();
        engine.LoadSceneNow(kPlaySceneIndex);
        engine.Step(30);
        GameObject* ball = engine.Find("Ball");
        Camera* cam = Camera::main();
        if (!ball || !cam) {
            std::fprintf(stderr, "tidepop_motion: the play scene has no ball or camera\n");
            code = 1;
        } else {
            // A tap below and left of the ball launches it towards the tap.
            Vec2 at = cam->WorldToScreenPoint(BallControler::kHome + Vec3{-20, -40, 0}).xy();
            engine.Module<Input>().Down(0, at);
            engine.Step();
            engine.Module<Input>().Up(0, at);
            engine.Step();
            while (ball->transform().position() == BallControler::kHome && engine.clock().Frame() < 600)
                engine.Frame(1.0 / hz);
            std::printf("| frame | ms | tick | y, latest tick | step | y, drawn between ticks | step |\n");
            std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
            float lastTick = ball->transform().position().y, lastDrawn = render.DrawnPosition(*ball).y;
            std::vector<float> steps, tickSteps;
            for (int f = 1; f <= frames; ++f) {
                engine.Frame(1.0 / hz);
                float y = ball->transform().position().y, d = render.DrawnPosition(*ball).y;
                std::printf("| %d | %.1f | %llu | %.3f | %.3f | %.3f | %.3f |\n", f, f * 1000.0 / hz,
                            static_cast<unsigned long long>(engine.clock().Frame()), y, y - lastTick, d,
                            d - lastDrawn);
                steps.push_back(d - lastDrawn);
                tickSteps.push_back(y - lastTick);
                lastTick = y, lastDrawn = d;
            }
            // How much one frame's step differs from the one before: the judder the eye sees.
            auto change = [&](bool drawn) {
                double worst = 0;
                for (std::size_t i = 1; i < steps.size(); ++i) {
                    double a = drawn ? steps[i - 1] : tickSteps[i - 1], b = drawn ? steps[i] : tickSteps[i];
                    double big = std::max(std::abs(a), std::abs(b));
                    if (big > 0) worst = std::max(worst, std::abs(a - b) / big);
                }
                return 100 * worst;
            };
            std::printf("\nLargest change of the step from one frame to the next: %.0f%% showing the latest "
                        "tick, %.0f%% drawn between ticks.\n",
                        change(false), change(true));
        }
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    return code;
}
