// The menu's seascape covers the whole view on every shape, also after a resize.
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/game/menus/MenuGame.hpp"

namespace tp::test {
namespace {

void ExpectCovered(MenuGame& g, const std::string& what) {
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    Bounds b = g.Get<SpriteRenderer>("Background").bounds();
    float viewH = 2 * cam->orthographicSize, viewW = viewH * cam->aspect();
    Vec3 c = cam->transform().position();
    EXPECT_LE(b.center.x - b.size.x / 2, c.x - viewW / 2 + 1e-3f) << what << ": a bar on the left";
    EXPECT_GE(b.center.x + b.size.x / 2, c.x + viewW / 2 - 1e-3f) << what << ": a bar on the right";
    EXPECT_LE(b.center.y - b.size.y / 2, c.y - viewH / 2 + 1e-3f) << what << ": a bar below";
    EXPECT_GE(b.center.y + b.size.y / 2, c.y + viewH / 2 - 1e-3f) << what << ": a bar above";
}

TEST(BackgroundCoverTest, TheSeascapeFillsTheViewOnEveryShapeAndAfterAResize) {
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1536, 2048}, {1920, 1080}}) {
        MenuGame g({}, {}, EngineConfig{.screenWidth = w, .screenHeight = h});
        std::string shape = std::to_string(w) + "x" + std::to_string(h);
        ExpectCovered(g, shape);
        if (w * 16 <= h * 9) {
            EXPECT_EQ(g.Object("Background").transform().localScale().x, 1) << shape << ": drawn as painted";
        }
    }
    MenuGame g;
    g.engine->SetScreenSize(1536, 2048);
    g.engine->Step();
    ExpectCovered(g, "resized to 3:4");
}

} // namespace
} // namespace tp::test
