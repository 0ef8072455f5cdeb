#include "game/ball/BallVFX.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"

#include <gtest/gtest.h>

using namespace tp;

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

TEST_F(BallVFXTest, DotsAreMadeOnceHiddenAndAtFullRateLandOnTheArchOverHalfTheWay) {
    BallVFX& v = Make(10, 60); // rate 60/s x 1/60 s: each dot goes all the way in one step
    ASSERT_EQ(v.m_dotArray.size(), 10u);
    EXPECT_FLOAT_EQ(v.m_dotGap, 0.1f);
    for (auto& d : v.m_dotArray) EXPECT_FALSE(d->activeSelf());

    Vec3 ball{0, 62.7f, 0}, finger{-20, 22.7f, 0}; // mid = (-10, 42.7)
    v.SetDotStartPos(ball);
    v.SetDotPosition(ball, finger);
    const float hump[10] = {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 2.5f, 2, 1.5f};
    for (int i = 0; i < 10; ++i) {
        float t = 0.1f * float(i);
        EXPECT_NEAR(Pos(v, i).x, -10 * t, 1e-4) << i;
        EXPECT_NEAR(Pos(v, i).y, 62.7f - 20 * t + hump[i], 1e-4) << i;
        EXPECT_EQ(Pos(v, i).z, 0.0f);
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
