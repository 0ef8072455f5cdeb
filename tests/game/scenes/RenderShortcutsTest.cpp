// The software renderer's shortcuts (skipped, cached, unblended, tinted-once and turned-once draws)
// against plain SDL drawing of the same frame of the real game.
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/GameEvents.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/PlayScene.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tp;

namespace {

struct Difference {
    int visible = 0; ///< pixels off by more than the tolerance in a channel
    int worst = 0;   ///< largest channel difference
};

int ChannelDifference(const Bitmap& a, std::size_t i, const Bitmap& b, std::size_t j) {
    int m = 0;
    for (std::size_t c = 0; c < 3; ++c)
        m = std::max(m, std::abs(int(a.pixels[i + c]) - int(b.pixels[j + c])));
    return m;
}

// Exact: pixel by pixel, rounding aside. Otherwise a pixel may match one of its neighbours instead: a
// picture turned once rather than sprite by sprite may land a pixel aside, which the eye does not see.
Difference Compare(const Bitmap& a, const Bitmap& b, bool exact) {
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            std::size_t i = (std::size_t(y) * std::size_t(a.width) + std::size_t(x)) * 4;
            int m = ChannelDifference(a, i, b, i);
            for (int dy = -1; !exact && m > 3 && dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height) continue;
                    std::size_t j = (std::size_t(ny) * std::size_t(b.width) + std::size_t(nx)) * 4;
                    m = std::min(m, ChannelDifference(a, i, b, j));
                }
            d.worst = std::max(d.worst, m);
            d.visible += m > (exact ? 3 : 24);
        }
    return d;
}

// The same frame drawn twice, with and without the shortcuts.
Difference DrawBothWays(Engine& engine, bool exact) {
    auto& render = engine.Module<RenderSystem>();
    auto& ui = engine.Module<UiSystem>();
    render.shortcuts = true;
    render.OnRender();
    ui.OnRender();
    Bitmap fast = render.ReadPixels();
    render.shortcuts = false;
    render.OnRender();
    ui.OnRender();
    Bitmap plain = render.ReadPixels();
    render.shortcuts = true;
    EXPECT_EQ(fast.width, plain.width);
    EXPECT_EQ(fast.pixels.size(), plain.pixels.size());
    return Compare(fast, plain, exact);
}

TEST(RenderShortcuts, TheGameLooksTheSameWithAndWithoutThem) {
    struct Case {
        const char* name;
        int scene;
        float tilt; // degrees of camera roll, as a shake gives
    };
    for (const Case& k : {Case{"menu", kMenuSceneIndex, 0}, Case{"field", kPlaySceneIndex, 0},
                          Case{"field, tilted", kPlaySceneIndex, 3.5f}}) {
        SCOPED_TRACE(k.name);
        test::PlayGame g({}, {.screenWidth = 360, .screenHeight = 640});
        Engine& e = *g.engine;
        e.Module<RenderSystem>();
        if (k.scene != kPlaySceneIndex) e.LoadSceneNow(k.scene);
        e.Step(5);
        if (k.scene == kPlaySceneIndex) {
            for (int row = 0; row < 4; ++row) {
                GameEvents::current->GeneratBubble();
                e.Step(30);
            }
        }
        if (k.tilt != 0) Camera::main()->transform().SetEulerAngles({0, 0, k.tilt});
        e.Step(3); // steady sizes and tints have their cached copies by now
        Difference d = DrawBothWays(e, k.tilt == 0);
        // Turned once, the edges of the turned pictures fall a little differently: a sliver of the frame.
        int allowed = k.tilt == 0 ? 0 : 360 * 640 / 100;
        EXPECT_LE(d.visible, allowed) << "worst channel difference " << d.worst;
    }
}

} // namespace
