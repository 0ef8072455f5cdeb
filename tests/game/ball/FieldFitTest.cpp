// The camera's fit on every supported shape, through the real play scene: the whole field shows inside
// the safe area, below the interface's band and above the banner's strip, with every bubble clear of the
// walls and the waiting ball whole below the band.
#include "engine/ads/SimulatedAdNetwork.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/ball/BallControler.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/scenes/FieldTuning.hpp"
#include "game/scenes/PlayTuning.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tp {
namespace {

using test::PlayGame;

struct Shape {
    int width, height;
    UiSystem::Insets insets;
    bool ads; ///< advertisements on, with a network that shows banners
};

std::string Name(const Shape& s) {
    std::ostringstream o;
    o << s.width << "x" << s.height << " insets " << s.insets.left << "," << s.insets.top << ","
      << s.insets.right << "," << s.insets.bottom << (s.ads ? " with banner" : " ads off");
    return o.str();
}

// 9:21 to 3:4, with and without notches, with and without a banner.
const Shape kShapes[] = {
    {1080, 1920, {}, false},
    {1080, 1920, {}, true},
    {1080, 2340, {}, false},
    {1080, 2400, {}, true},
    {1080, 2400, {48, 120, 48, 80}, true}, // side insets too
    {1080, 2520, {}, false},
    {720, 1600, {}, false},
    {1440, 3200, {0, 110, 0, 90}, false},
    {1440, 3200, {0, 110, 0, 90}, true},
    {1170, 2532, {0, 141, 0, 102}, false},
    {1170, 2532, {0, 141, 0, 102}, true},
    {1536, 2048, {}, false},
    {1536, 2048, {}, true},
};

/// The play scene on a shape; the banner, when asked for, has had time to load and show.
struct FittedGame {
    explicit FittedGame(const Shape& s) {
        AdNetwork::Set(nullptr);
        if (s.ads) {
            AdNetwork::Set(std::make_unique<SimulatedAdNetwork>());
            AdNetwork::Get().Start("testtest", {"BANNER"});
        }
        game = std::make_unique<PlayGame>(
            [&](DataContainer& d) {
                d.ShowAds(s.ads);
                Engine::Current().Module<UiSystem>().SetSafeAreaInsets(s.insets);
            },
            EngineConfig{.screenWidth = s.width, .screenHeight = s.height});
        game->engine->RunFor(1);
    }
    ~FittedGame() {
        game.reset();
        AdNetwork::Set(nullptr);
    }
    std::unique_ptr<PlayGame> game;
};

/// A world box on screen, pixels.
UiSystem::Rect OnScreen(Vec2 lo, Vec2 hi) {
    Camera* cam = Camera::main();
    Vec3 a = cam->WorldToScreenPoint({lo.x, lo.y, 0}), b = cam->WorldToScreenPoint({hi.x, hi.y, 0});
    return {a.x, a.y, b.x, b.y};
}

bool Inside(const UiSystem::Rect& r, const UiSystem::Rect& area, float slack = 0.5f) {
    return r.x0 >= area.x0 - slack && r.y0 >= area.y0 - slack && r.x1 <= area.x1 + slack &&
           r.y1 <= area.y1 + slack;
}

/// Every bubble, wall, the waiting ball and the banner where they must be on this screen now.
void ExpectFieldWhole(PlayGame& g, bool ads) {
    UiSystem& ui = g.engine->Module<UiSystem>();
    UiSystem::Rect safe = ui.safeArea(), content = ui.contentArea();
    float wall = g.Object("RightWall").transform().position().x;
    EXPECT_FLOAT_EQ(g.Object("LeftWall").transform().position().x, -wall);
    float inner = wall - 1, outer = wall + 1;
    // The walls' outer faces stand at the content area's edges, or inside them.
    UiSystem::Rect walls = OnScreen({-outer, 0}, {outer, 0});
    EXPECT_GE(walls.x0, content.x0 - 1);
    EXPECT_LE(walls.x1, content.x1 + 1);

    const auto& spawner = g.Get<SpawnerBubble>("SpawnerBubble");
    const float r = field::kBubbleRadius;
    for (int i = 0; i < 6; ++i)
        for (float x : {spawner.leftPos[std::size_t(i)].x, spawner.rightPos[std::size_t(i)].x}) {
            EXPECT_GE(inner - (std::abs(x) + r), 0.5f) << "slot " << i << " at x " << x;
            // Every row from the first rise to the last before the ceiling, whole on screen, in the
            // content area (above the banner's strip) and below the interface's band.
            for (float y = -53.5f; y < play::kCeilingY; y += 12) {
                UiSystem::Rect b = OnScreen({x - r, y - r}, {x + r, y + r});
                EXPECT_TRUE(Inside(b, content)) << "bubble at " << x << ", " << y;
            }
        }
    // The band's lowest widget is above the top row's bubbles and the waiting ball.
    float bandBottom = content.y1;
    GameObject* band = g.AnyObject("TopBand");
    ASSERT_NE(band, nullptr);
    for (RectTransform* w : band->GetComponentsInChildren<RectTransform>()) {
        if (&w->gameObject() == band) continue; // the band's own rect is only their frame
        UiSystem::Rect wr = ui.ScreenRect(w->gameObject());
        if (wr.height() > 0) bandBottom = std::min(bandBottom, wr.y0);
    }
    Vec3 home = BallControler::kHome;
    UiSystem::Rect ball = OnScreen({home.x - 2.75f, home.y - 2.75f}, {home.x + 2.75f, home.y + 2.75f});
    EXPECT_TRUE(Inside(ball, safe)) << "the ball is outside the safe area (the notch)";
    EXPECT_LE(ball.y1, bandBottom) << "the ball is under the band";
    UiSystem::Rect top = OnScreen({-r, 54.5f - r}, {r, 54.5f + r});
    EXPECT_LE(top.y1, bandBottom) << "the last row before the ceiling is under the band";

    // Shells fly to viewport (0.05, 0.92) and are counted when they touch the receiver's box.
    Vec3 target = Camera::main()->ViewportToWorldPoint({0.05f, 0.92f, 0});
    EXPECT_TRUE(
        g.Get<BoxCollider2D>("ShellReciever").OverlapPoint({target.x, target.y + field::kShellRadius}))
        << "a shell at the end of its flight would never be counted";

    // With a banner the strip below the content area holds it; with ads off the field has it all.
    if (ads) {
        auto& net = static_cast<SimulatedAdNetwork&>(AdNetwork::Get());
        ASSERT_TRUE(net.bannerShown());
        UiSystem::Rect strip = g.ScreenRect("AdBannerStrip");
        EXPECT_NEAR(strip.y1, content.y0, 1) << "the banner fills the strip kept for it";
        EXPECT_NEAR(strip.y0, safe.y0, 1);
        UiSystem::Rect canvas = g.ScreenRect("Canvas");
        EXPECT_GE(canvas.y0, strip.y1 - 0.5f) << "the interface keeps clear of the banner";
    } else {
        EXPECT_EQ(content.y0, safe.y0);
    }
}

TEST(FieldFit, EveryBubbleShowsWholeAndClearOfTheWallsOnEveryShape) {
    for (const Shape& shape : kShapes) {
        FittedGame f(shape);
        SCOPED_TRACE(Name(shape));
        ExpectFieldWhole(*f.game, shape.ads);
        // The walls stand at the view's edges where the view is no wider than the rink.
        UiSystem::Rect content = f.game->engine->Module<UiSystem>().contentArea();
        float outer = f.game->Object("RightWall").transform().position().x + 1;
        EXPECT_NEAR(OnScreen({-outer, 0}, {outer, 0}).x1, content.x1, 1);
    }
}

// A browser's window changes size during a game (its bars come and go): the camera fits again, so the
// walls and rows placed at the start still show whole.
TEST(FieldFit, AResizedScreenKeepsTheFieldWhole) {
    struct Resize {
        Shape from;
        int width, height;
    };
    const Resize resizes[] = {{{1080, 1920, {}, false}, 1080, 2160},
                              {{1080, 2340, {}, true}, 1080, 2040},
                              {{1536, 2048, {}, false}, 1080, 2400}};
    for (const Resize& r : resizes) {
        FittedGame f(r.from);
        SCOPED_TRACE(Name(r.from) + " to " + std::to_string(r.width) + "x" + std::to_string(r.height));
        f.game->engine->SetScreenSize(r.width, r.height);
        f.game->engine->Step();
        ExpectFieldWhole(*f.game, r.from.ads);
    }
}

} // namespace
} // namespace tp
