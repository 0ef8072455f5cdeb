#include "game/ball/BallVFX.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/scenes/PlayTuning.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace tp;
using tp::test::PlayGame;
namespace play = tp::play;

namespace {

const Template kDot{"test/dot", [](Scene& s) -> GameObject& {
                        GameObject& d = s.Create("dot");
                        d.AddComponent<SpriteRenderer>();
                        return d;
                    }};

struct BallVFXTest : ::testing::Test {
    Engine engine;
    // The fields are set with the scene, before Awake makes the dots.
    BallVFX& Make(int amount, float speed, std::function<float(float)> curve = {}) {
        SceneManager::Register(91, "vfx", [=](Scene& s) {
            auto& v = s.Create("Ball").AddComponent<BallVFX>();
            v.dotPrefab = &kDot;
            v.dotAmount = amount;
            v.followedSpeed = speed;
            v.followCurve = curve;
        });
        engine.LoadSceneNow(91);
        engine.Step(); // a frame of 1/60 s: deltaTime is what the easing uses
        return *engine.Find("Ball")->GetComponent<BallVFX>();
    }
    static Vec3 Pos(const BallVFX& v, int i) { return v.m_dotArray[std::size_t(i)]->transform().position(); }
};

// The aim line as the player meets it, in the real play scene: a finger held below the ball lines the dots
// up from the ball towards it, evenly spread over the first half of the way, under the same low arch
// whatever the aim, and inside the field; when the finger moves, the dots follow it near the ball first,
// never past their places, and are there within a second.
TEST(AimLineTest, AHeldFingerDrawsAnEvenLowArchTowardsItThatFollowsNearTheBallFirst) {
    PlayGame g;
    BallVFX& vfx = g.Get<BallVFX>("Ball");
    const std::size_t n = vfx.m_dotArray.size();
    ASSERT_GE(n, 4u);
    for (auto& d : vfx.m_dotArray) EXPECT_FALSE(d->activeSelf()) << "hidden until a touch";
    const Vec3 ball = g.Object("Ball").transform().position();
    const float side = g.Object("RightWall").transform().position().x - play::kWallWidth / 2;
    const float roof = g.Object("Roof").transform().position().y - play::kRoofHeight / 2;
    const float floor = g.Object("BottomWall").transform().position().y;
    Camera& cam = *Camera::main();
    auto& in = g.engine->Module<Input>();
    in.Down(0, cam.WorldToScreenPoint(ball + Vec3{0, -5, 0}).xy());
    g.engine->Step();

    auto dots = [&] {
        std::vector<Vec3> at;
        for (auto& d : vfx.m_dotArray) at.push_back(d->transform().position());
        return at;
    };
    std::vector<float> firstArch;
    // Fingers on the screen below the ball (viewport units): the corners, the sides, near and far.
    for (Vec2 viewport : {Vec2{0.3f, 0.55f}, Vec2{0.02f, 0.02f}, Vec2{0.98f, 0.02f}, Vec2{0.98f, 0.7f},
                          Vec2{0.1f, 0.4f}, Vec2{0.62f, 0.75f}}) {
        const Vec3 finger = cam.ViewportToWorldPoint({viewport.x, viewport.y, 0});
        SCOPED_TRACE(::testing::Message() << "finger at " << finger.x << ", " << finger.y);
        const std::vector<Vec3> from = dots();
        in.Move(0, cam.WorldToScreenPoint(finger).xy());
        std::vector<std::vector<Vec3>> frames;
        for (int f = 0; f < 120; ++f) { // two seconds held
            g.engine->Step();
            frames.push_back(dots());
        }
        const std::vector<Vec3>& line = frames.back();
        ASSERT_TRUE(vfx.m_dotArray.front()->activeSelf());

        // The line: from the ball, evenly spread towards the finger, one more step short of half way there.
        // A finger far down counts as one at y = -40: the line turns with it but grows no longer.
        const Vec3 mid = (ball + Vec3{finger.x, std::max(finger.y, -40.0f), 0}) / 2;
        EXPECT_NEAR(line[0].x, ball.x, 1e-3);
        EXPECT_NEAR(line[0].y, ball.y, 1e-3);
        const float step = line[1].x - line[0].x;
        for (std::size_t i = 1; i < n; ++i) EXPECT_NEAR(line[i].x - line[i - 1].x, step, 1e-3) << "dot " << i;
        EXPECT_NEAR(line[n - 1].x + step, mid.x, 1e-3);

        // Lifted above the straight way by an arch that rises once and falls once, never higher than a ball.
        std::vector<float> arch;
        for (const Vec3& p : line)
            arch.push_back(p.y - (ball.y + (mid.y - ball.y) * (p.x - ball.x) / (mid.x - ball.x)));
        EXPECT_NEAR(arch[0], 0, 1e-3);
        const auto peak = std::max_element(arch.begin(), arch.end());
        EXPECT_GT(*peak, 0.5f) << "an arch, not a straight line";
        EXPECT_LE(*peak, 2 * play::kBallRadius);
        EXPECT_TRUE(std::is_sorted(arch.begin(), peak + 1)) << "rises up to its top";
        EXPECT_TRUE(std::is_sorted(peak, arch.end(), std::greater<>())) << "and only falls after it";
        for (float h : arch) EXPECT_GE(h, -1e-3);
        if (firstArch.empty()) firstArch = arch;
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(arch[i], firstArch[i], 0.01) << "the same arch, dot " << i;

        // Inside the field, on every frame of the way there.
        for (const auto& frame : frames)
            for (const Vec3& p : frame) {
                EXPECT_LT(std::abs(p.x), side);
                EXPECT_LT(p.y, roof);
                EXPECT_GT(p.y, floor);
            }

        // The way there: every dot only closes on its place, the nearer a dot to the ball the further along
        // it is, and within a second each is all but there.
        for (std::size_t i = 1; i < n; ++i) {
            const float start = (from[i] - line[i]).xy().Length();
            if (start < 0.01f) continue;
            float before = start;
            for (std::size_t f = 0; f < frames.size(); ++f) {
                const float left = (frames[f][i] - line[i]).xy().Length();
                EXPECT_LE(left, before + 1e-4) << "dot " << i << " overshot at frame " << f;
                before = left;
                const float inner = (frames[f][i - 1] - line[i - 1]).xy().Length();
                const float innerStart = (from[i - 1] - line[i - 1]).xy().Length();
                if (innerStart >= 0.01f) {
                    EXPECT_LE(inner / innerStart, left / start + 1e-3)
                        << "dot " << i - 1 << " lags behind dot " << i << " at frame " << f;
                }
            }
            EXPECT_LT((frames[59][i] - line[i]).xy().Length(), 0.01f * start + 1e-3)
                << "dot " << i << " after 1 s";
        }
    }
}

TEST_F(BallVFXTest, EasingFollowsTheCurveAndAFingerBelowMinus40CountsAsMinus40) {
    // Dot i moves the fraction (1 - curve(t)) x 30/60 of the way.
    BallVFX& v = Make(4, 30, [](float t) { return t < 0.5f ? 0.0f : 1.0f; });
    Vec3 ball{0, 60, 0};
    v.SetDotStartPos({10, 0, 0});
    v.SetDotPosition(ball, {8, -100, 0}); // end taken at (8, -40): mid (4, 10)
    // Targets: t = 0 -> (0, 60), t = 0.25 -> (1, 47.5 + 0.5); dots 2 and 3 are frozen by the curve.
    EXPECT_NEAR(Pos(v, 0).x, 5, 1e-5);
    EXPECT_NEAR(Pos(v, 0).y, 30, 1e-5);
    EXPECT_NEAR(Pos(v, 1).x, 5.5f, 1e-5);
    EXPECT_NEAR(Pos(v, 1).y, 24, 1e-5);
    EXPECT_EQ(Pos(v, 2), (Vec3{10, 0, 0}));
    EXPECT_EQ(Pos(v, 3), (Vec3{10, 0, 0}));
}

TEST_F(BallVFXTest, ASingleDotSitsOnTheBall) {
    BallVFX& v = Make(1, 60);
    v.SetDotStartPos({5, 5, 0});
    v.SetDotPosition({1, 2, 0}, {30, -30, 0});
    EXPECT_EQ(Pos(v, 0), (Vec3{1, 2, 0}));
}

TEST_F(BallVFXTest, ShowingAndHidingDrawsFreshColoursBlendedOverTheFirstTenDots) {
    BallVFX& v = Make(12, 60);
    auto colour = [&](int i) { return v.m_dotArray[std::size_t(i)]->GetComponent<SpriteRenderer>()->color; };
    v.ChangeDotActiveState(true);
    for (auto& d : v.m_dotArray) EXPECT_TRUE(d->activeSelf());
    Color a = colour(0), b = colour(10);
    EXPECT_EQ(colour(11), b); // from the tenth dot on: all colour B
    EXPECT_FALSE(a == b);
    for (Color c : {a, b}) {
        // Full saturation and brightness: one channel at 1, one at 0.
        EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1);
        EXPECT_FLOAT_EQ(std::min({c.r, c.g, c.b}), 0);
        EXPECT_EQ(c.a, 1);
    }
    Color mid = colour(5);
    EXPECT_NEAR(mid.r, (a.r + b.r) / 2, 1e-5);
    // Hue of A lies in [0, 0.5], red to cyan: blue is off, or green is full past 1/3.
    EXPECT_TRUE(a.b == 0 || a.g == 1);
    v.ChangeDotActiveState(false);
    for (auto& d : v.m_dotArray) EXPECT_FALSE(d->activeSelf());
    EXPECT_FALSE(colour(0) == a); // new colours on hiding too
}

} // namespace
