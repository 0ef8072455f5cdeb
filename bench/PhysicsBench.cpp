// Physics cost of one engine frame in a full play field: a bullet ball at top
// bounciness among 60 kinematic bubbles, four walls and five trigger areas.
// BM_EngineFramePhysics is the module's fixed step (sync + Box2D step + write-back
// + trigger pass + delivery); BM_Box2DStepOnly is Box2D's own step of the same
// world; the ratio of the two is the engine's overhead.
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

namespace {

using namespace tp;

// Counts what delivery hands out, as the game's handlers would look at it.
class Listener : public Behaviour {
  public:
    long events = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { events += c.gameObject->CompareTag("Bubble"); }
    void OnTriggerEnter2D(Collider2D&) override { ++events; }
    void OnTriggerExit2D(Collider2D&) override { ++events; }
};

struct Field {
    Engine engine;
    PhysicsWorld& physics = engine.Module<PhysicsWorld>();
    std::vector<GameObject*> bubbles;
    GameObject* ball = nullptr;

    GameObject& Box(const char* name, Vec2 pos, Vec2 size, bool trigger) {
        GameObject& o = engine.activeScene().Create(name);
        o.transform().SetPosition(pos);
        auto& b = o.AddComponent<BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        o.AddComponent<Listener>();
        return o;
    }

    Field() {
        physics.settings.gravity = {0, -30};
        physics.settings.restitutionThreshold = 0;
        const float hw = 40, hh = 70, t = 4;
        Box("WallL", {-hw - t / 2, 0}, {t, 2 * hh + 2 * t}, false);
        Box("WallR", {hw + t / 2, 0}, {t, 2 * hh + 2 * t}, false);
        Box("WallT", {0, hh + t / 2}, {2 * hw + 2 * t, t}, false);
        Box("WallB", {0, -hh - t / 2}, {2 * hw + 2 * t, t}, false);
        Box("Floor", {0, -66}, {80, 8}, true);
        Box("TopFrame", {0, 66}, {80, 8}, true);
        Box("ShakeWall", {0, 50}, {80, 6}, true);
        Box("ShellReciever", {-36, 64}, {6, 6}, true);
        Box("TouchCollider", {0, 68}, {20, 4}, true);
        // Ten staggered rows of six bubbles, 12 units apart.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 6; ++col) {
                GameObject& b = engine.activeScene().Create("Bubble");
                b.tag = "Bubble";
                b.transform().SetPosition({-32.5f + 13 * col + (row % 2 ? 6.5f : 0), -58.0f + 12 * row});
                b.AddComponent<CircleCollider2D>().radius = 4.5f;
                b.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
                b.AddComponent<Listener>();
                bubbles.push_back(&b);
            }
        ball = &engine.activeScene().Create("Ball");
        ball->tag = "Ball";
        ball->transform().SetPosition({0, 62.7f});
        auto& c = ball->AddComponent<CircleCollider2D>();
        c.radius = 1.5f;
        c.material = std::make_shared<PhysicsMaterial2D>(10.67f, 0.4f);
        auto& rb = ball->AddComponent<Rigidbody2D>();
        rb.isBullet = true;
        rb.maxSpeed = 600;
        ball->AddComponent<Listener>();
        rb.AddImpulse({173, -400});
        for (int i = 0; i < 120; ++i) physics.OnFixedStep(1.0f / 60);
    }
};

void BM_EngineFramePhysics(benchmark::State& state) {
    Field f;
    for (auto _ : state) f.physics.OnFixedStep(1.0f / 60);
    state.counters["events"] = double(f.ball->GetComponent<Listener>()->events);
}

void BM_Box2DStepOnly(benchmark::State& state) {
    Field f;
    b2World& w = f.physics.box2d();
    for (auto _ : state)
        w.Step(1.0f / 60, f.physics.settings.velocityIterations, f.physics.settings.positionIterations);
}

// The same frame while a round's rise is under way: every bubble moved by its
// Transform each step (12 units in 0.1 s), up and back down again.
void BM_EngineFramePhysicsRising(benchmark::State& state) {
    Field f;
    int step = 0;
    for (auto _ : state) {
        float dy = (step++ / 6) % 2 ? -2.0f : 2.0f;
        for (GameObject* b : f.bubbles) b->transform().SetPosition(b->transform().position() + Vec3(0, dy));
        f.physics.OnFixedStep(1.0f / 60);
    }
}

// Box2D alone with the same bubbles moving: their velocities set directly.
void BM_Box2DStepOnlyRising(benchmark::State& state) {
    Field f;
    b2World& w = f.physics.box2d();
    int step = 0;
    for (auto _ : state) {
        float vy = ((step++ / 6) % 2 ? -120.0f : 120.0f) * PhysicsWorld::kMetresPerUnit;
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_kinematicBody) b->SetLinearVelocity({0, vy});
        w.Step(1.0f / 60, f.physics.settings.velocityIterations, f.physics.settings.positionIterations);
    }
}

BENCHMARK(BM_EngineFramePhysics);
BENCHMARK(BM_Box2DStepOnly);
BENCHMARK(BM_EngineFramePhysicsRising);
BENCHMARK(BM_Box2DStepOnlyRising);

} // namespace
