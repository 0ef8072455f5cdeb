// The play field stepped by the engine and by bare Box2D: the same field (bench/Field.hpp, taken
// from the game's play scene at 1080 x 1920), the ball kept in play, one step per frame.
//
// FieldFrame: one whole engine frame without drawing (input, the physics step with its sync, trigger
// pass and delivery, behaviours, routines, late modules, destruction), the keeper's Update included.
// Box2DField: Box2D's own step of the same bodies, with a contact listener doing the keeper's work.
// moving:1 moves every bubble as a round's rise does (12 units in 0.1 s, up and back), the engine's by
// their Transforms as the game moves them, Box2D's by their velocities.
//
// Counters, per step: contacts (solid contacts begun: the ball's hits), touching (solid contacts
// touching after the step), returns per 1,000 steps (the ball sent home). Compare two runs only when
// these agree.
#include "bench/Field.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace tp;

const FieldLayout& Layout() {
    static const FieldLayout layout = PlayFieldLayout(1080, 1920);
    return layout;
}

void Report(benchmark::State& state, double steps, double contacts, double touching, double returns) {
    state.counters["contacts"] = contacts / steps;
    state.counters["touching"] = touching / steps;
    state.counters["returns_per_1k"] = 1000 * returns / steps;
}

void FieldFrame(benchmark::State& state) {
    BenchField f(Layout(), state.range(0) != 0);
    auto& physics = f.engine.Module<PhysicsWorld>();
    for (int i = 0; i < 120; ++i) f.Frame(); // past the launch
    PhysicsWorld::Stats before = physics.stats();
    long returns = f.returns;
    for (auto _ : state) f.Frame();
    const PhysicsWorld::Stats& after = physics.stats();
    Report(state, double(after.steps - before.steps), double(after.contactsBegun - before.contactsBegun),
           double(after.touching - before.touching), double(f.returns - returns));
}
BENCHMARK(FieldFrame)->ArgName("moving")->Arg(0)->Arg(1);

// The same field built straight in Box2D, in the engine's metres.
class Box2DField : public b2ContactListener {
  public:
    Box2DField(const FieldLayout& s, bool moving) : layout_(s), moving_(moving), world_(Metres(s.gravity)) {
        world_.SetContactListener(this);
        for (const FieldBox& b : s.boxes) {
            b2BodyDef def;
            def.position = Metres(b.centre);
            b2Body* body = world_.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(b.size.x * m_ / 2, b.size.y * m_ / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.isSensor = b.trigger;
            fd.userData.pointer = b.tag == "Respawn" ? kFloor : 0;
            fd.friction = s.otherFriction;
            body->CreateFixture(&fd);
        }
        for (Vec2 p : s.bubbles) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position = Metres(p);
            b2Body* body = world_.CreateBody(&def);
            b2CircleShape c;
            c.m_radius = s.bubbleRadius * m_;
            b2FixtureDef bd;
            bd.shape = &c;
            bd.density = 1;
            bd.friction = s.otherFriction;
            body->CreateFixture(&bd);
            bubbles_.push_back(body);
        }
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.bullet = true;
        def.linearDamping = s.drag;
        def.position = Metres(s.home);
        ball_ = world_.CreateBody(&def);
        b2CircleShape c;
        c.m_radius = s.ballRadius * m_;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = s.mass / (b2_pi * c.m_radius * c.m_radius);
        fd.friction = s.friction;
        fd.restitution = s.bounciness;
        fd.restitutionThreshold = s.restitutionThreshold * m_;
        ball_->CreateFixture(&fd);
        Launch();
    }

    void Launch() {
        ball_->SetTransform(Metres(layout_.home), 0);
        ball_->SetAngularVelocity(0);
        ball_->SetLinearVelocity(Metres(layout_.launches[std::size_t(round_++) % layout_.launches.size()]));
    }

    void Step() {
        if (moving_) {
            b2Vec2 v{0, layout_.RiseVelocity(step_) * m_};
            for (b2Body* b : bubbles_) b->SetLinearVelocity(v);
        }
        world_.Step(layout_.stepSeconds, 8, 3);
        ++step_;
        b2Vec2 v = ball_->GetLinearVelocity();
        float cap = layout_.maxSpeed * m_;
        if (cap > 0 && v.Length() > cap) ball_->SetLinearVelocity((cap / v.Length()) * v);
        for (b2Contact* k = world_.GetContactList(); k; k = k->GetNext())
            touching += k->IsTouching() && !k->GetFixtureA()->IsSensor() && !k->GetFixtureB()->IsSensor();
        b2Vec2 p = ball_->GetPosition();
        bool left = home_ || layout_.Outside({p.x / m_, p.y / m_});
        if (!left && ++roundStep_ < layout_.roundSteps) return;
        returns += left;
        home_ = false;
        roundStep_ = 0;
        Launch();
    }

    void BeginContact(b2Contact* k) override {
        b2Fixture* a = k->GetFixtureA();
        b2Fixture* b = k->GetFixtureB();
        if (a->IsSensor() || b->IsSensor())
            home_ |= a->GetUserData().pointer == kFloor || b->GetUserData().pointer == kFloor;
        else
            ++contacts;
    }

    // As the engine does: an impact never sends the ball out faster than its cap, or a bounciness
    // above 1 would ping-pong it faster and faster inside one step until it tunnels out.
    void PreSolve(b2Contact* k, const b2Manifold*) override {
        float e = b2MixRestitution(k->GetFixtureA()->GetRestitution(), k->GetFixtureB()->GetRestitution());
        if (e > 1) {
            b2WorldManifold wm;
            k->GetWorldManifold(&wm);
            b2Vec2 dv = k->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]) -
                        k->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]);
            float approach = -b2Dot(dv, wm.normal), cap = layout_.maxSpeed * m_;
            if (approach * e > cap) e = std::max(1.0f, cap / approach);
        }
        k->SetRestitution(e);
    }

    long step_ = 0, contacts = 0, touching = 0, returns = 0;

  private:
    static constexpr uintptr_t kFloor = 1;
    b2Vec2 Metres(Vec2 v) const { return {v.x * m_, v.y * m_}; }
    const FieldLayout& layout_;
    const bool moving_;
    const float m_ = layout_.metresPerUnit;
    b2World world_;
    b2Body* ball_ = nullptr;
    std::vector<b2Body*> bubbles_;
    bool home_ = false;
    long round_ = 0, roundStep_ = 0;
};

void Box2DFieldStep(benchmark::State& state) {
    Box2DField f(Layout(), state.range(0) != 0);
    for (int i = 0; i < 120; ++i) f.Step();
    long steps = f.step_, contacts = f.contacts, touching = f.touching, returns = f.returns;
    for (auto _ : state) f.Step();
    Report(state, double(f.step_ - steps), double(f.contacts - contacts), double(f.touching - touching),
           double(f.returns - returns));
}
BENCHMARK(Box2DFieldStep)->ArgName("moving")->Arg(0)->Arg(1);

} // namespace
