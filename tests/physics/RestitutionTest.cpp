#include "PhysicsFixture.hpp"

#include "engine/core/Random.hpp"

#include <box2d/box2d.h>

using namespace tp;
using namespace tp::test;

namespace {

struct RestitutionTest : PhysicsTest {};

// The ball waits near a wall (gap 1: bounding boxes overlap, so Box2D already
// holds the contact; gap 0: touching), the material changes, then it hits.
struct Rebound {
    float gap, before, after, speed, threshold, cap, expected;
};

TEST_F(RestitutionTest, ReboundSpeedFollowsABouncinessChangedWhileTheContactExists) {
    const Rebound cases[] = {
        {1, 0.57f, 1.27f, 20, 0, 0, 25.4f},  {0, 2.67f, 0.57f, 20, 0, 0, 11.4f},
        {1, 0.57f, 10.67f, 20, 0, 150, 150}, {0, 0.57f, 10.67f, 10, 0, 0, 106.7f},
        {1, 0.57f, 1.27f, 5, 0, 0, 6.35f},   {1, 0.57f, 1.27f, 5, 10, 0, 0}, // below the threshold: no bounce
    };
    for (const Rebound& k : cases) {
        physics.settings.restitutionThreshold = k.threshold;
        auto material = std::make_shared<PhysicsMaterial2D>(k.before, 0.0f);
        GameObject& wall = Box("Wall", {10, 0}, {4, 40}, false); // face at x = 8
        GameObject& ball = Circle("Ball", {8 - 1 - k.gap, 0}, 1);
        ball.GetComponent<CircleCollider2D>()->material = material;
        auto& rb = Body(ball, BodyType::Dynamic);
        rb.isBullet = true;
        rb.maxSpeed = k.cap;
        engine.Step();
        ASSERT_GE(physics.box2d().GetContactCount(), 1) << "the contact must exist before the change";

        material->SetBounciness(k.after);
        rb.SetVelocity({k.speed, 0});
        engine.RunFor(0.5);
        EXPECT_NEAR(-rb.velocity().x, k.expected, k.expected * 0.01f + 0.05f)
            << "gap " << k.gap << ", " << k.before << " -> " << k.after << " at " << k.speed;
        Destroy(ball, 0);
        Destroy(wall, 0);
        engine.Step();
    }
}

// The ball at the game's top bounciness, capped, launched thousands of times in
// random directions inside a closed field of the play field's size with a few
// obstacles: it never leaves.
TEST_F(RestitutionTest, TheCappedBallAtTopBouncinessNeverLeavesAClosedField) {
    const float halfW = 40, halfH = 70, radius = 1.5f, cap = 1000;
    physics.settings.gravity = {0, -30};
    Walls(2 * halfW, 2 * halfH, 2); // as thin as the game's walls
    auto wallMaterial = std::make_shared<PhysicsMaterial2D>(0.0f, 0.4f);
    for (const char* w : {"WallL", "WallR", "WallB", "WallT"})
        engine.Find(w)->GetComponent<BoxCollider2D>()->material = wallMaterial;
    std::vector<GameObject*> bubbles;
    for (int i = 0; i < 6; ++i) {
        GameObject& b = Circle("Bubble", {-30.0f + 12 * i, -20.0f + 9 * (i % 2)}, 4);
        Body(b, BodyType::Kinematic);
        bubbles.push_back(&b);
    }
    GameObject& ball = Circle("Ball", {0, 62.7f}, radius);
    ball.GetComponent<CircleCollider2D>()->material = std::make_shared<PhysicsMaterial2D>(10.67f, 0.4f);
    auto& rb = Body(ball, BodyType::Dynamic);
    rb.isBullet = true;
    rb.maxSpeed = cap;

    Random rng(20261223);
    const int launches = 4000, steps = 30;
    int escapes = 0, overSpeed = 0;
    for (int n = 0; n < launches; ++n) {
        rb.FreezeAll();
        ball.transform().SetPosition({rng.Float(-30, 30), rng.Float(30, 62.7f)});
        for (GameObject* b : bubbles) // a round's rise, moved by the Transform
            b->transform().SetPosition(b->transform().position() + Vec3(0, rng.Float(0, 1.2f)));
        engine.Step();
        rb.ReleaseAll();
        float angle = rng.Float(0, 6.2831853f);
        rb.AddImpulse(Vec2(std::cos(angle), std::sin(angle)) * rng.Float(50, 2000));
        for (int s = 0; s < steps; ++s) {
            engine.Step();
            Vec3 p = ball.transform().position();
            if (std::abs(p.x) > halfW - radius + 0.1f || std::abs(p.y) > halfH - radius + 0.1f) ++escapes;
            if (rb.velocity().Length() > cap * 1.001f) ++overSpeed;
        }
        if (n % 100 == 99)
            for (GameObject* b : bubbles) b->transform().SetPosition({b->transform().position().x, -50});
    }
    EXPECT_EQ(escapes, 0);
    EXPECT_EQ(overSpeed, 0);
}

} // namespace
