// A small world for physics tests: objects with shapes and bodies, and a
// behaviour that records every contact callback it hears.
#pragma once

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tp::test {

inline std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

// Counts and logs contact callbacks ("Mover>Zone enter"); hooks let a test act inside delivery.
class Recorder : public Behaviour {
  public:
    int collisions = 0, enters = 0, leaves = 0;
    Collision2D lastCollision;
    Vec3 positionAtEnter;
    std::function<void(const Collision2D&)> onCollision;
    std::function<void(Collider2D&)> onEnter, onLeave;

    void OnCollisionEnter2D(const Collision2D& c) override {
        ++collisions;
        lastCollision = c;
        EventLog().push_back(gameObject().name + ">" + c.gameObject->name + " hit");
        if (onCollision) onCollision(c);
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        ++enters;
        positionAtEnter = transform().position();
        EventLog().push_back(gameObject().name + ">" + other.gameObject().name + " enter");
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        ++leaves;
        EventLog().push_back(gameObject().name + ">" + other.gameObject().name + " leave");
        if (onLeave) onLeave(other);
    }
};

// Moves its object by setting the Transform every frame, as the game's routines do.
class Mover : public Behaviour {
  public:
    Vec2 velocity; ///< world units per second
    void Update() override {
        transform().SetPosition(transform().position() + Vec3(velocity * Time::deltaTime()));
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    PhysicsWorld& physics = engine.Module<PhysicsWorld>();

    PhysicsTest() {
        EventLog().clear();
        physics.settings.gravity = {0, 0};
        physics.settings.restitutionThreshold = 0;
    }

    GameObject& Object(const std::string& name, Vec2 pos) {
        GameObject& o = engine.activeScene().Create(name);
        o.transform().SetPosition(pos);
        o.AddComponent<Recorder>();
        return o;
    }
    GameObject& Box(const std::string& name, Vec2 pos, Vec2 size, bool trigger) {
        GameObject& o = Object(name, pos);
        auto& b = o.AddComponent<BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        return o;
    }
    GameObject& Circle(const std::string& name, Vec2 pos, float radius, bool trigger = false) {
        GameObject& o = Object(name, pos);
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    static Rigidbody2D& Body(GameObject& o, BodyType type) {
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.bodyType = type;
        return rb;
    }
    static Recorder& Rec(GameObject& o) { return *o.GetComponent<Recorder>(); }
    /// Four solid walls around an inner rectangle centred on the origin.
    void Walls(float innerW, float innerH, float thickness = 10) {
        float hx = innerW / 2, hy = innerH / 2, t = thickness;
        Box("WallL", {-hx - t / 2, 0}, {t, innerH + 2 * t}, false);
        Box("WallR", {hx + t / 2, 0}, {t, innerH + 2 * t}, false);
        Box("WallB", {0, -hy - t / 2}, {innerW + 2 * t, t}, false);
        Box("WallT", {0, hy + t / 2}, {innerW + 2 * t, t}, false);
    }
};

} // namespace tp::test
