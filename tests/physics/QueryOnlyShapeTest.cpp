#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct Hits : Behaviour {
    int triggers = 0, collisions = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++triggers; }
    void OnCollisionEnter2D(const Collision2D&) override { ++collisions; }
};

TEST(QueryOnlyShape, AnswersPointTestsButNothingCollidesWithOrEntersIt) {
    Engine engine;
    GameObject& ball = engine.activeScene().Create("ball");
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().radius = 2;
    Hits& hits = ball.AddComponent<Hits>();
    for (bool trigger : {true, false}) {
        GameObject& box = engine.activeScene().Create("box");
        box.SetActive(false); // fields set before the shape wakes, as a scene builder does
        auto& shape = box.AddComponent<BoxCollider2D>();
        shape.isTrigger = trigger;
        shape.queryOnly = true;
        shape.size = {50, 50};
        box.SetActive(true);
    }
    engine.Step(30);
    EXPECT_EQ(hits.triggers, 0);
    EXPECT_EQ(hits.collisions, 0);
    EXPECT_LT(ball.transform().position().y, -1.0f); // fell freely through both boxes
    for (auto& o : engine.activeScene().objects()) {
        if (o->name == "box") { EXPECT_TRUE(o->GetComponent<BoxCollider2D>()->OverlapPoint({3, -3})); }
    }
    EXPECT_EQ(engine.Module<PhysicsWorld>().ColliderCount(), 1u);
}

} // namespace
