// PhysicsWorld: the engine's 2D physics module, over Box2D 2.4.
//
// Created on first use (Engine::Module<PhysicsWorld>()); Rigidbody2D and the
// colliders register themselves when enabled and leave when disabled or
// destroyed. The scene sets the world's settings:
//
//     auto& physics = Engine::Current().Module<PhysicsWorld>();
//     physics.settings.gravity = {0, -98.1f};        // world units / s^2
//     physics.settings.restitutionThreshold = 0;     // every impact bounces
//
// Units. Game code works in world units; Box2D works in metres, one world unit
// being kMetresPerUnit metres. The ~80 x 140 unit play field is 8 x 14 m, its
// balls and bubbles a few tenths of a metre: the sizes Box2D is tuned for. Box2D
// moves a body at most 2 m per step (b2_maxTranslation): 20 world units, 1200
// units/s at 60 steps per second; Rigidbody2D::maxSpeed caps a body below that.
//
// The step. The engine calls OnFixedStep once per due fixed step (its duration is
// EngineConfig::fixedStepSeconds). Each step:
//   1. sync: shapes and bodies follow their components' fields and Transforms.
//      A Transform set by code (Transform::Version changed) moves the body: a
//      kinematic body is given the velocity that carries it there during the step
//      (so what it hits bounces off a moving body; a jump longer than 20 units
//      teleports), any other body is placed there at once.
//   2. Box2D steps; solid contacts that begin are queued.
//   3. dynamic bodies' poses are written back into their Transforms; speeds are
//      capped at maxSpeed.
//   4. the trigger pass (TriggerPass): every trigger shape is tested against the shapes its
//      bounding box meets in Box2D's broadphase (exact circle/box overlap), for
//      every pair of body types, static ones included. Shapes of one body never
//      trigger each other.
//   5. delivery, in this order: collision enters in the order Box2D began them,
//      then trigger leaves, then trigger enters, each kind ordered by the shapes'
//      registration order. One event calls the first shape's side, then the
//      other's; a side is the shape's object and, if different, its body's
//      object, each calling its components in order.
//
// Delivery rules. Callbacks run outside Box2D's step, so whatever they do
// (destroy, enable, disable, move, create objects, change materials) is safe and
// takes effect in the next step. An event whose shapes are no longer both
// registered when its turn comes (one was disabled or its object deactivated or
// destroyed by an earlier callback) is dropped; once an event has begun, its
// second side is called even if the first side's callback disabled a shape. A
// destroyed object (Destroy was called) hears nothing more. Disabling a shape or
// destroying its object ends its overlaps silently: no leave is delivered.
//
// Materials. Fixtures mix bounciness by the larger and friction by the geometric
// mean (Box2D's rules). PhysicsMaterial2D::SetBounciness reaches every shape that
// uses the material before the next step, contacts that already exist included.
// Bounciness above 1 adds energy; restitutionThreshold (a world setting) is the
// impact speed below which nothing bounces.
#pragma once

#include "engine/object/Engine.hpp"
#include "engine/physics/Physics2D.hpp"

#include <cstdint>
#include <memory>

class b2World;

namespace tp {

class PhysicsWorld : public Module {
  public:
    /// Metres per world unit.
    static constexpr float kMetresPerUnit = 0.1f;

    struct Settings {
        Vec2 gravity{0, -9.81f};         ///< world units per second squared
        float restitutionThreshold = 10; ///< world units per second (Box2D's 1 m/s)
        int velocityIterations = 8;
        int positionIterations = 3;
        bool allowSleep = true;
    };
    /// Read before every step.
    Settings settings;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    /// A scene that starts with no shape left in the world gets a new Box2D world: Box2D's ids and
    /// lists carry the last scene's history (the order of contacts follows them), and a scene must play
    /// the same whatever was played before it.
    void OnSceneEntering(Scene& scene) override;

    void OnFixedStep(float seconds) override;

    /// The four phases of OnFixedStep, for benchmarks that time them apart.
    void SyncToWorld(float seconds);
    void StepBox2D(float seconds);
    void AfterStep();
    void Deliver();

    std::size_t BodyCount() const;     ///< Box2D bodies, static hosts included
    std::size_t ColliderCount() const; ///< registered shapes
    std::size_t OverlapCount() const;  ///< trigger overlaps currently held
    /// What the steps did so far: benchmarks report it beside their time, so that two runs
    /// are compared only when they did the same work.
    struct Stats {
        std::uint64_t steps = 0;
        std::uint64_t contactsBegun = 0; ///< solid contacts that began (collision enters queued)
        std::uint64_t touching = 0;      ///< solid contacts touching at the end of each step, summed
    };
    const Stats& stats() const;
    b2World& box2d();

    // Used by the components.
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void Register(Rigidbody2D& rb);
    void Unregister(Rigidbody2D& rb);
    /// Applies the component's fields to its body now (API calls between steps).
    void Refresh(Rigidbody2D& rb);
    void AddImpulse(Rigidbody2D& rb, Vec2 impulse);
    Vec2 Velocity(const Rigidbody2D& rb) const;
    void SetVelocity(Rigidbody2D& rb, Vec2 v);
    float AngularVelocity(const Rigidbody2D& rb) const;
    bool PlacedByCode(const Rigidbody2D& rb) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tp
