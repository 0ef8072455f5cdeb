#include "game/ball/StressReceiver.hpp"
#include "game/ball/TraumaInducer.hpp"

#include "engine/core/PerlinNoise.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct ShakeTest : ::testing::Test {
    Engine engine;
    Scene& scene = engine.activeScene();
    StressReceiver& Receiver(Vec3 at) {
        GameObject& o = scene.Create("receiver");
        o.transform().SetLocalPosition(at);
        return o.AddComponent<StressReceiver>();
    }
};

TEST_F(ShakeTest, InducerHandsOutStressByDistanceAfterItsDelay) {
    GameObject& src = scene.Create("Main Camera");
    src.transform().SetLocalPosition({0, 10, 0});
    TraumaInducer& inducer = src.AddComponent<TraumaInducer>();
    StressReceiver& own = src.AddComponent<StressReceiver>();
    struct Case {
        Vec3 at;
        float stress;
    };
    const Case cases[] = {
        {{0, 10, 0}, 0.6f},          // distance 0: full stress
        {{0, 10 + 22.5f, 0}, 0.45f}, // half the range: 0.6 x (1 - 0.25)
        {{0, 10, 45}, 0.0f},         // exactly the range, through z: nothing left
        {{45.1f, 10, 0}, 0.0f},      // beyond the range: skipped
    };
    std::vector<StressReceiver*> rs;
    for (auto& c : cases) {
        rs.push_back(&Receiver(c.at));
        rs.back()->SetEnabled(false); // disabled receivers still take stress, and do not drain
    }
    own.SetEnabled(false);
    engine.Step();
    inducer.GoShake();
    engine.RunFor(59.0 / 60);
    for (auto* r : rs) EXPECT_EQ(r->_trauma, 0.0f) << "before the delay";
    engine.Step();
    for (std::size_t i = 0; i < rs.size(); ++i) EXPECT_NEAR(rs[i]->_trauma, cases[i].stress, 1e-6) << i;
    EXPECT_NEAR(own._trauma, 0.6f, 1e-6);

    // A second shake adds up, and the clamp holds at 1.
    inducer.GoShake();
    inducer.GoShake();
    engine.RunFor(1.0);
    EXPECT_EQ(rs[0]->_trauma, 1.0f);
    EXPECT_NEAR(rs[1]->_trauma, 1.0f, 1e-6); // 0.45 x 3 clamped
}

TEST_F(ShakeTest, ReceiverOffsetsByNoiseScaledByTraumaKeepsOwnMovementAndComesBackInPlace) {
    StressReceiver& r = Receiver({3, 4, 0});
    GameObject& o = r.gameObject();
    o.transform().SetLocalEulerAngles({0, 0, 10});
    engine.Step();
    r.InduceStress(0.5f);
    engine.Step();
    // Shake 0.5: half the maxima times the noise channels at b = 25 t.
    float b = 25.0f * float(Time::time());
    auto ch = [&](float a) { return 2 * PerlinNoise::Sample(a, b) - 1; };
    EXPECT_NEAR(r._lastPosition.x, 0.375f * ch(0), 1e-6);
    EXPECT_NEAR(r._lastPosition.y, 0.375f * ch(1), 1e-6);
    EXPECT_NEAR(r._lastRotation.z, 2.5f * ch(5), 1e-5);
    EXPECT_NEAR(o.transform().localPosition().x, 3 + r._lastPosition.x, 1e-6);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 10 + r._lastRotation.z, 1e-5);
    EXPECT_NEAR(r._trauma, 0.5f - 1.0f / 60, 1e-6);

    // The object rises a row while shaking; the rise survives the shake.
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
        engine.Step();
        if (i == 5) o.transform().SetLocalPosition(o.transform().localPosition() + Vec3{0, 12, 0});
        moved = moved || r._lastPosition.SqrMagnitude() > 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(r._trauma, 0.0f);
    EXPECT_EQ(r._lastPosition, Vec3{});
    EXPECT_NEAR(o.transform().localPosition().x, 3, 1e-5);
    EXPECT_NEAR(o.transform().localPosition().y, 16, 1e-5);
    EXPECT_NEAR(o.transform().localEulerAngles().z, 10, 1e-4);
}

TEST_F(ShakeTest, TraumaClampsAndDrainsAtOnePerSecond) {
    StressReceiver& r = Receiver({});
    r.InduceStress(0.8f);
    r.InduceStress(0.6f);
    EXPECT_EQ(r._trauma, 1.0f);
    r.InduceStress(-3);
    EXPECT_EQ(r._trauma, 0.0f);
    r.InduceStress(0.6f);
    engine.Step(35);
    EXPECT_GT(r._trauma, 0.0f);
    engine.Step(2);
    EXPECT_LT(r._trauma, 1e-6f);
}

} // namespace
