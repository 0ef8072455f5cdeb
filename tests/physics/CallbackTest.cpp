#include "PhysicsFixture.hpp"

using namespace tp;
using namespace tp::test;

namespace {

struct CallbackTest : PhysicsTest {
    // A bullet ball flying right at 60 units/s towards whatever the test puts in its way.
    GameObject& Ball(Vec2 pos) {
        GameObject& ball = Circle("Ball", pos, 1);
        auto& rb = Body(ball, BodyType::Dynamic);
        rb.isBullet = true;
        rb.SetVelocity({60, 0});
        return ball;
    }
};

TEST_F(CallbackTest, ACollisionReachesBothSidesEvenWhenTheFirstDisablesItsShape) {
    auto material = std::make_shared<PhysicsMaterial2D>(1.0f, 0.0f);
    GameObject& ball = Ball({0, 0});
    ball.GetComponent<CircleCollider2D>()->material = material;
    GameObject& bubble = Circle("Bubble", {10, 0}, 2);
    Body(bubble, BodyType::Kinematic);
    GameObject& wall = Box("Wall", {30, 0}, {2, 40}, false);
    // The bubble bursts on its first hit; the ball gets bouncier with every contact.
    Rec(bubble).onCollision = [&](const Collision2D&) {
        bubble.GetComponent<CircleCollider2D>()->SetEnabled(false);
    };
    Rec(ball).onCollision = [&](const Collision2D&) { material->SetBounciness(material->bounciness() + 1); };

    engine.RunFor(0.5);
    ASSERT_EQ(Rec(bubble).collisions, 1);
    EXPECT_EQ(Rec(bubble).lastCollision.gameObject, &ball);
    EXPECT_EQ(Rec(ball).collisions, 1)
        << "the ball hears the hit although the bubble disabled its shape first";
    EXPECT_EQ(Rec(ball).lastCollision.gameObject, &bubble);
    float afterBubble = ball.GetComponent<Rigidbody2D>()->velocity().x;
    EXPECT_NEAR(afterBubble, -60, 1) << "bounciness 1 off the bubble";

    // Sent back through the (now shapeless) bubble to the wall: it passes and bounces at 2.
    ball.GetComponent<Rigidbody2D>()->SetVelocity({60, 0});
    engine.RunFor(0.9);
    EXPECT_EQ(Rec(bubble).collisions, 1);
    EXPECT_EQ(Rec(wall).collisions, 1);
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->velocity().x, -120, 2);
}

TEST_F(CallbackTest, DestroyingTheOtherObjectInDeliveryDropsEverythingItWasStillOwed) {
    GameObject& zone = Box("Zone", {0, 0}, {20, 20}, true);
    GameObject& shell = Circle("Shell", {0, 0}, 1, true);
    GameObject& late = Circle("Late", {3, 0}, 1, true);
    // The zone registered first, so its side of each entry is called first.
    Rec(zone).onEnter = [&](Collider2D& other) {
        if (&other.gameObject() == &shell) {
            Destroy(shell, 0);
            late.SetActive(false);
        }
    };
    engine.Step();
    EXPECT_EQ(Rec(zone).enters, 1);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"Zone>Shell enter"}))
        << "a destroyed object hears nothing more";
    EXPECT_EQ(Rec(late).enters, 0) << "an entry whose shape was deactivated before its turn is dropped";
    EXPECT_EQ(engine.Find("Shell"), nullptr);
    engine.Step(3);
    EXPECT_EQ(Rec(zone).leaves, 0);
    EXPECT_EQ(Rec(zone).enters, 1);
    EXPECT_EQ(physics.OverlapCount(), 0u);
}

TEST_F(CallbackTest, ObjectsCreatedOrMovedInDeliveryJoinTheNextStep) {
    GameObject& receiver = Box("Receiver", {-30, 30}, {10, 10}, true);
    GameObject& floor = Box("Floor", {0, -20}, {100, 4}, true);
    GameObject& ball = Circle("Ball", {0, -10}, 1);
    Body(ball, BodyType::Dynamic);
    physics.settings.gravity = {0, -98.1f};
    // The floor sends the ball home and drops a shell right inside the receiver.
    Rec(floor).onEnter = [&](Collider2D& other) {
        GameObject& b = other.gameObject();
        b.transform().SetPosition({0, 60});
        b.GetComponent<Rigidbody2D>()->FreezeAll();
        GameObject& shell = engine.activeScene().Create("Shell");
        shell.transform().SetPosition({-30, 30});
        shell.AddComponent<Recorder>();
        shell.AddComponent<CircleCollider2D>().isTrigger = true;
        Body(shell, BodyType::Kinematic);
    };
    engine.RunFor(1.0);

    EXPECT_EQ(Rec(floor).enters, 1);
    EXPECT_EQ(Rec(floor).leaves, 1) << "placed home, the ball left the floor";
    EXPECT_EQ(ball.transform().position().y, 60);
    EXPECT_EQ(Rec(receiver).enters, 1);
    ASSERT_NE(engine.Find("Shell"), nullptr);
    EXPECT_EQ(Rec(*engine.Find("Shell")).enters, 1);
}

TEST_F(CallbackTest, DeliveryOrderIsCollisionsThenLeavesThenEnters) {
    GameObject& ball = Ball({0, 0});
    Box("Wall", {3.5f, 0}, {2, 20}, false);
    Box("From", {-20, 30}, {4, 4}, true);
    Box("To", {-16, 30}, {4, 4}, true);
    GameObject& shell = Circle("Shell", {-20, 30}, 0.5f, true);
    engine.Step();
    EventLog().clear();
    shell.transform().SetPosition({-16, 30}); // leaves From, enters To, in the step the ball hits
    engine.Step();
    ASSERT_EQ(Rec(ball).collisions, 1);
    std::vector<std::string> kinds;
    for (const std::string& e : EventLog()) kinds.push_back(e.substr(e.rfind(' ') + 1));
    EXPECT_EQ(kinds, (std::vector<std::string>{"hit", "hit", "leave", "leave", "enter", "enter"}));
    EXPECT_EQ(EventLog()[2], "From>Shell leave") << "the shape registered first is called first";
}

} // namespace
