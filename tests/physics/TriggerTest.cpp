#include "PhysicsFixture.hpp"

#include <box2d/box2d.h>

using namespace tp;
using namespace tp::test;

namespace {

struct TriggerTest : PhysicsTest {};

// How a shape travels down through a 20 x 20 static trigger box at the origin.
struct Passage {
    const char* name;
    bool moverIsTrigger;
    int body;   // -1: no Rigidbody2D (its own static body), else a BodyType
    bool falls; // under gravity instead of being moved by its Transform
};

class TriggerPassage : public TriggerTest, public ::testing::WithParamInterface<Passage> {};

TEST_P(TriggerPassage, EntersOnceAndLeavesOnceOnBothSides) {
    const Passage& p = GetParam();
    GameObject& zone = Box("Zone", {0, 0}, {20, 20}, true);
    GameObject& mover = Circle("Mover", {0, 40}, 2, p.moverIsTrigger);
    if (p.body >= 0) Body(mover, BodyType(p.body));
    if (p.falls)
        physics.settings.gravity = {0, -98.1f};
    else
        mover.AddComponent<Mover>().velocity = {0, -60};

    engine.RunFor(2.0);

    ASSERT_LT(mover.transform().position().y, -12) << "the mover must have passed the zone";
    for (GameObject* o : {&zone, &mover}) {
        EXPECT_EQ(Rec(*o).enters, 1) << o->name;
        EXPECT_EQ(Rec(*o).leaves, 1) << o->name;
        EXPECT_EQ(Rec(*o).collisions, 0) << o->name;
    }
    // Reported in the step that brought the circle's edge past the box's top edge.
    float y = Rec(mover).positionAtEnter.y;
    EXPECT_LT(y, 12);
    EXPECT_GT(y, 12 - 3);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, TriggerPassage,
    ::testing::Values(Passage{"KinematicCircle", false, int(BodyType::Kinematic), false},
                      Passage{"DynamicFalling", false, int(BodyType::Dynamic), true},
                      Passage{"TriggerCircleWithoutBody", true, -1, false},
                      Passage{"KinematicTriggerCircle", true, int(BodyType::Kinematic), false},
                      Passage{"StaticSolidMovedByTransform", false, int(BodyType::Static), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, AZoneMovedOntoASleepingBodyIsEntered) {
    GameObject& bubble = Circle("Bubble", {0, 0}, 2);
    Body(bubble, BodyType::Kinematic);
    GameObject& ball = Circle("Ball", {10, 0}, 1);
    Body(ball, BodyType::Dynamic);
    GameObject& zone = Box("Zone", {0, 50}, {30, 4}, true);
    engine.RunFor(2.0);
    for (b2Body* b = physics.box2d().GetBodyList(); b; b = b->GetNext())
        ASSERT_TRUE(b->GetType() == b2_staticBody || !b->IsAwake()) << "both bodies must be asleep";
    zone.transform().SetPosition({0, 0});
    engine.Step();
    EXPECT_EQ(Rec(zone).enters, 2);
    EXPECT_EQ(Rec(bubble).enters, 1);
    EXPECT_EQ(Rec(ball).enters, 1);
}

TEST_F(TriggerTest, ADisabledShapeLeavesSilentlyAndEntersAgainWhenEnabled) {
    GameObject& zone = Box("Zone", {0, 0}, {20, 20}, true);
    GameObject& bubble = Circle("Bubble", {0, 0}, 2);
    Body(bubble, BodyType::Kinematic);
    engine.Step();
    ASSERT_EQ(Rec(zone).enters, 1);

    auto* shape = bubble.GetComponent<CircleCollider2D>();
    shape->SetEnabled(false);
    engine.Step(5);
    EXPECT_EQ(Rec(zone).leaves, 0);
    EXPECT_EQ(Rec(bubble).leaves, 0);
    EXPECT_EQ(physics.OverlapCount(), 0u);
    EXPECT_FALSE(shape->OverlapPoint({0, 0})) << "a disabled shape contains nothing";

    shape->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(Rec(zone).enters, 2);
    bubble.transform().SetPosition({0, 50});
    engine.Step();
    EXPECT_EQ(Rec(zone).leaves, 1);
}

TEST_F(TriggerTest, AnObjectDestroyedOrDeactivatedInsideIsOwedNoLeave) {
    GameObject& zone = Box("Zone", {0, 0}, {20, 20}, true);
    GameObject& gone = Circle("Gone", {-5, 0}, 2);
    GameObject& hidden = Circle("Hidden", {5, 0}, 2);
    Body(gone, BodyType::Kinematic);
    engine.Step();
    ASSERT_EQ(Rec(zone).enters, 2);

    Destroy(gone, 0);
    hidden.SetActive(false);
    engine.Step(3);
    EXPECT_EQ(Rec(zone).leaves, 0);
    EXPECT_EQ(physics.OverlapCount(), 0u);
    EXPECT_EQ(engine.Find("Gone"), nullptr);

    hidden.SetActive(true); // back inside: a new entry
    engine.Step();
    EXPECT_EQ(Rec(zone).enters, 3);
}

TEST_F(TriggerTest, ShapesOnChildObjectsBelongToTheParentsBodyOrTheirOwnStaticBody) {
    GameObject& zone = Box("Zone", {0, -30}, {40, 10}, true);
    // A falling body whose only shape sits on a child object: it falls as one and
    // both the child and the body's object hear the entry.
    GameObject& ball = Object("Ball", {-10, 0});
    Body(ball, BodyType::Dynamic);
    GameObject& ballShape = engine.activeScene().Create("BallShape", &ball);
    ballShape.AddComponent<Recorder>();
    ballShape.AddComponent<CircleCollider2D>().radius = 2;
    // A shape on a child of a plain object, moved with its parent.
    GameObject& marker = Object("Marker", {10, 0});
    GameObject& markerShape = engine.activeScene().Create("MarkerShape", &marker);
    markerShape.transform().SetLocalPosition({0, -5, 0});
    markerShape.AddComponent<Recorder>();
    markerShape.AddComponent<CircleCollider2D>().radius = 1;

    physics.settings.gravity = {0, -98.1f};
    engine.Step();
    EXPECT_EQ(ballShape.GetComponent<CircleCollider2D>()->attachedRigidbody(),
              ball.GetComponent<Rigidbody2D>());
    EXPECT_EQ(markerShape.GetComponent<CircleCollider2D>()->attachedRigidbody(), nullptr);
    marker.transform().SetPosition({10, -25}); // its child is now at y = -30
    engine.RunFor(1.0);

    EXPECT_LT(ball.transform().position().y, -25);
    EXPECT_EQ(Rec(ball).enters, 1);
    EXPECT_EQ(Rec(ballShape).enters, 1);
    EXPECT_EQ(Rec(markerShape).enters, 1);
    EXPECT_EQ(Rec(marker).enters, 0) << "a plain parent is not the shape's body";
    EXPECT_EQ(Rec(zone).enters, 2);
}

TEST_F(TriggerTest, OverlapPointFollowsTheTransformWithoutAStep) {
    GameObject& circle = Circle("C", {10, 10}, 2);
    auto* c = circle.GetComponent<CircleCollider2D>();
    c->offset = {1, 0};
    circle.transform().SetLocalScale({2, 1, 1}); // radius 4 around (12, 10)
    GameObject& box = Box("B", {-10, 0}, {4, 2}, true);
    box.transform().SetEulerAngles({0, 0, 90}); // 2 wide, 4 tall around (-10, 0)
    auto* b = box.GetComponent<BoxCollider2D>();
    struct Case {
        Collider2D* shape;
        Vec2 point;
        bool inside;
    } cases[] = {
        {c, {15.9f, 10}, true}, {c, {16.1f, 10}, false}, {c, {8.1f, 10}, true},  {c, {12, 13.9f}, true},
        {b, {-10, 1.9f}, true}, {b, {-10, 2.1f}, false}, {b, {-10.9f, 0}, true}, {b, {-11.1f, 0}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.shape->OverlapPoint(k.point), k.inside) << k.point.x << ", " << k.point.y;
    box.transform().SetPosition({30, 0});
    EXPECT_TRUE(b->OverlapPoint({30, 1.9f}));
}

// Overlaps are worked out again only where a shape moved: a shape resting in a zone keeps its one
// enter while others pass through (a few movers, tested one by one, or many, through the query), and
// a zone turned solid lets it go.
class RestingInAZone : public TriggerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RestingInAZone, KeepsItsOverlapWhileOthersPassAndLeavesWhenTheZoneTurnsSolid) {
    GameObject& zone = Box("Zone", {0, 0}, {40, 20}, true);
    GameObject& resting = Circle("Resting", {-15, 0}, 2);
    Body(resting, BodyType::Kinematic);
    std::vector<GameObject*> movers;
    for (int i = 0; i < GetParam(); ++i) {
        GameObject& m = Circle("Mover", {-10 + float(i), 40 + 3 * float(i)}, 0.5f);
        Body(m, BodyType::Kinematic);
        m.AddComponent<Mover>().velocity = {0, -60};
        movers.push_back(&m);
    }
    engine.RunFor(3.0);
    EXPECT_EQ(Rec(resting).enters, 1);
    EXPECT_EQ(Rec(resting).leaves, 0);
    EXPECT_EQ(Rec(zone).enters, 1 + GetParam());
    EXPECT_EQ(Rec(zone).leaves, GetParam());
    for (GameObject* m : movers) EXPECT_EQ(Rec(*m).leaves, 1);

    zone.GetComponent<BoxCollider2D>()->isTrigger = false;
    engine.Step();
    EXPECT_EQ(Rec(resting).leaves, 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, RestingInAZone, ::testing::Values(1, 24));

} // namespace
