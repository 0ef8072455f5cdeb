#include "PhysicsFixture.hpp"

using namespace tp;
using namespace tp::test;

namespace {

struct BodyTest : PhysicsTest {};

TEST_F(BodyTest, AFrozenBodyStaysUnderGravityAndImpulsesAndStartsFromRestWhenReleased) {
    physics.settings.gravity = {0, -98.1f};
    GameObject& ball = Circle("Ball", {0, 50}, 1);
    auto& rb = Body(ball, BodyType::Dynamic);
    engine.Step(10);
    ASSERT_LT(rb.velocity().y, -10) << "falling before the freeze";

    rb.FreezeAll();
    ball.transform().SetPosition({0, 62.7f}); // sent home, as a return does
    Vec3 home = ball.transform().position();
    for (int i = 0; i < 60; ++i) {
        rb.AddImpulse({5, 5});
        rb.SetVelocity({100, 0});
        engine.Step();
    }
    EXPECT_EQ(ball.transform().position(), home);
    EXPECT_EQ(rb.velocity(), Vec2(0, 0));

    rb.ReleaseAll();
    EXPECT_EQ(rb.velocity(), Vec2(0, 0)) << "released, it starts from rest";
    engine.Step();
    EXPECT_NEAR(rb.velocity().y, -98.1f / 60, 1e-3);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-6);
    EXPECT_LT(ball.transform().position().y, home.y);
}

// The ball's launch: frozen at home with its shape off, then in one Update
// released, shape on, impulse; the impulse must act on the body's own mass.
TEST_F(BodyTest, ALaunchFromHomeReleasesEnablesAndPushesInOneUpdate) {
    Box("Wall", {0, 0}, {40, 4}, false);
    GameObject& ball = Circle("Ball", {0, 30}, 1.5f);
    auto* shape = ball.GetComponent<CircleCollider2D>();
    auto& rb = Body(ball, BodyType::Dynamic);
    rb.mass = 2;
    rb.FreezeAll();
    shape->SetEnabled(false);
    engine.Step(5);

    rb.ReleaseAll();
    shape->SetEnabled(true);
    rb.AddImpulse({0, -120});
    EXPECT_NEAR(rb.velocity().y, -60, 1e-3);
    engine.Step();
    EXPECT_NEAR(rb.velocity().y, -60, 1e-3) << "building the shape must not change the velocity";
    engine.RunFor(1.0);
    EXPECT_EQ(Rec(ball).collisions, 1);
    EXPECT_GT(ball.transform().position().y, 3.4f) << "stopped by the wall";
}

TEST_F(BodyTest, AnImpulseChangesVelocityByImpulseOverMassAndMaxSpeedCapsIt) {
    struct Case {
        float mass, maxSpeed;
        Vec2 impulse, expected;
    } cases[] = {
        {1, 0, {30, 40}, {30, 40}},
        {4, 0, {30, 40}, {7.5f, 10}},
        {0.5f, 0, {-10, 0}, {-20, 0}},
        {1, 25, {30, 40}, {15, 20}}, // 50 units/s capped to 25 along the same direction
    };
    for (const Case& k : cases) {
        GameObject& o = Circle("Ball", {0, 0}, 1);
        auto& rb = Body(o, BodyType::Dynamic);
        rb.mass = k.mass;
        rb.maxSpeed = k.maxSpeed;
        rb.AddImpulse(k.impulse);
        engine.Step();
        EXPECT_NEAR(rb.velocity().x, k.expected.x, 1e-3) << "mass " << k.mass;
        EXPECT_NEAR(rb.velocity().y, k.expected.y, 1e-3) << "mass " << k.mass;
        Destroy(o, 0);
        engine.Step();
    }
}

TEST_F(BodyTest, DragGravityScaleAndKinematicBodiesIgnoringGravity) {
    physics.settings.gravity = {0, -100};
    struct Case {
        BodyType type;
        float gravityScale, drag;
        float expectedVy; // after 1 s
    } cases[] = {
        {BodyType::Dynamic, 1, 0, -100}, {BodyType::Dynamic, 0.5f, 0, -50}, {BodyType::Dynamic, 0, 0, 0},
        {BodyType::Kinematic, 1, 0, 0},  {BodyType::Static, 1, 0, 0},
    };
    for (const Case& k : cases) {
        GameObject& o = Circle("Body", {0, 0}, 1);
        auto& rb = Body(o, k.type);
        rb.gravityScale = k.gravityScale;
        rb.drag = k.drag;
        engine.RunFor(1.0);
        EXPECT_NEAR(rb.velocity().y, k.expectedVy, 0.5f) << int(k.type) << " scale " << k.gravityScale;
        Destroy(o, 0);
    }
    GameObject& damped = Circle("Damped", {0, 0}, 1);
    auto& rb = Body(damped, BodyType::Dynamic);
    rb.gravityScale = 0;
    rb.drag = 2;
    rb.SetVelocity({100, 0});
    engine.RunFor(1.0);
    EXPECT_GT(rb.velocity().x, 5);
    EXPECT_LT(rb.velocity().x, 30) << "linear drag of 2/s slows it to about e^-2";
}

// A bubble rising by its Transform hits a resting ball: the ball must leave with
// the bubble's speed (bounciness 0) or twice it (bounciness 1), as off a moving wall.
TEST_F(BodyTest, ABallBouncesOffAKinematicBodyMovedByItsTransform) {
    for (float bounciness : {0.0f, 1.0f}) {
        GameObject& ball = Circle("Ball", {0, 10}, 1);
        ball.GetComponent<CircleCollider2D>()->material =
            std::make_shared<PhysicsMaterial2D>(bounciness, 0.0f);
        auto& rb = Body(ball, BodyType::Dynamic);
        GameObject& bubble = Circle("Bubble", {0, 0}, 4);
        Body(bubble, BodyType::Kinematic);
        bubble.AddComponent<Mover>().velocity = {0, 120};
        engine.RunFor(0.2);
        bubble.GetComponent<Mover>()->velocity = {0, 0};
        engine.RunFor(0.1);
        EXPECT_NEAR(rb.velocity().y, 120 * (1 + bounciness), 120 * 0.05) << "bounciness " << bounciness;
        EXPECT_NEAR(rb.velocity().x, 0, 1);
        EXPECT_GT(ball.transform().position().y, bubble.transform().position().y + 5);
        Destroy(ball, 0);
        Destroy(bubble, 0);
        engine.Step();
    }
}

// A rebuilt shape ends and begins its contacts, so a turning body must keep its
// shapes: a wheel whose tyre is a child object rolls along a floor, touching it
// all the way (the body turns about the tyre's centre, its centre of mass), and
// hits it once.
TEST_F(BodyTest, ARollingBodyKeepsItsShapesAndItsContact) {
    physics.settings.gravity = {0, -98.1f};
    Box("Floor", {0, -2}, {400, 4}, false);
    GameObject& wheel = Object("Wheel", {-151.3f, 1.3f});
    GameObject& tyre = engine.activeScene().Create("Tyre", &wheel);
    tyre.transform().SetLocalPosition({1.3f, 0.7f, 0}); // off the body's origin, as a child's shape may be
    tyre.AddComponent<CircleCollider2D>().radius = 2;
    auto& rb = Body(wheel, BodyType::Dynamic);
    rb.SetVelocity({40, 0});
    engine.RunFor(3.0);
    EXPECT_GT(std::abs(wheel.transform().eulerAngles().z), 360) << "it must have rolled";
    EXPECT_EQ(Rec(wheel).collisions, 1);
}

TEST_F(BodyTest, ChangingARadiusRebuildsTheShape) {
    GameObject& zone = Box("Zone", {0, 0}, {4, 4}, true);
    GameObject& bubble = Circle("Bubble", {6, 0}, 1);
    engine.Step();
    EXPECT_EQ(Rec(zone).enters, 0);
    bubble.GetComponent<CircleCollider2D>()->radius = 5;
    engine.Step();
    EXPECT_EQ(Rec(zone).enters, 1);
}

} // namespace
