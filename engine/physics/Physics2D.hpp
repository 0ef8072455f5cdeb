// 2D physics components, over Box2D 2.4 (engine/physics/PhysicsWorld).
//
// World units are scaled to Box2D metres by one constant (PhysicsWorld::kMetresPerUnit),
// so the ~80 x 140 unit play field suits Box2D's tuning. Components:
//   Rigidbody2D        dynamic, kinematic or static body; freeze/release; impulses
//   CircleCollider2D   a circle shape (radius, offset)
//   BoxCollider2D      a box shape (size, offset)
//   PhysicsMaterial2D  a shared asset: bounciness and friction; a change reaches
//                      every collider using it at once, existing contacts included
// An object with colliders but no Rigidbody2D gets a static body of its own; a
// collider on a child object belongs to the nearest enabled Rigidbody2D among
// the child and its parents (else to the child's own static body). Objects
// moved by setting their Transform are moved in the physics world before the
// next step. Callbacks (OnCollisionEnter2D, OnTriggerEnter2D, OnTriggerExit2D)
// are delivered after each step; the order and the rules are in PhysicsWorld.hpp.
// Component fields are read before every step, so they may be set after
// AddComponent (a new radius or size rebuilds the shape).
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

#include <memory>

namespace tp {

class Rigidbody2D;
class PhysicsWorld;

/// A shared asset; colliders hold it by shared_ptr.
class PhysicsMaterial2D {
  public:
    PhysicsMaterial2D(float bounciness = 0, float friction = 0.4f)
        : bounciness_(bounciness), friction_(friction) {}
    float bounciness() const { return bounciness_; }
    /// Applies to every collider using this material at once, existing contacts included.
    void SetBounciness(float b);
    float friction() const { return friction_; }
    void SetFriction(float f);
    /// Bumped by every change; the physics module compares it before each step.
    std::uint64_t Version() const { return version_; }

  private:
    float bounciness_;
    float friction_;
    std::uint64_t version_ = 1;
};

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    /// A shape for OverlapPoint only (a touch area): it never enters the physics world, so
    /// nothing collides with it or triggers it. Read when the shape is enabled.
    bool queryOnly = false;
    Vec2 offset;                                 ///< world units, in the object's space
    std::shared_ptr<PhysicsMaterial2D> material; ///< may be empty: bounciness 0, friction 0.4

    /// Whether the shape contains the world point (x and y only), from the
    /// current Transform (no physics step needed). False while disabled.
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
    /// The body this shape belongs to: the nearest enabled Rigidbody2D on this
    /// object or a parent; nullptr for a shape on its own static body.
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void* physics_ = nullptr; ///< the module's record while registered
};

class CircleCollider2D final : public Collider2D {
  public:
    float radius = 0.5f; ///< world units, scaled by the object's largest x/y scale
    bool OverlapPoint(Vec2 worldPoint) const override;
};

class BoxCollider2D final : public Collider2D {
  public:
    Vec2 size{1, 1}; ///< world units, scaled by the object's scale
    bool OverlapPoint(Vec2 worldPoint) const override;
};

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
  public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1; ///< kg
    float gravityScale = 1;
    float drag = 0; ///< linear damping, 1/s
    float angularDrag = 0.05f;
    bool isBullet = false; ///< continuous collision against moving bodies too
    float maxSpeed = 0;    ///< world units per second; 0 means no cap beyond Box2D's own

    /// Position and rotation frozen (Unity's RigidbodyConstraints2D.FreezeAll) or free.
    /// A frozen body stays where it is, ignores gravity, impulses and velocity
    /// changes, and collides as an immovable body; released, it starts from rest.
    void FreezeAll();
    void ReleaseAll();
    bool frozen() const { return frozen_; }

    /// An instant change of momentum (kg x world units per second). Ignored while
    /// frozen, for non-dynamic bodies, and while the component is not enabled.
    void AddImpulse(Vec2 impulse);
    Vec2 velocity() const; ///< world units per second
    void SetVelocity(Vec2 v);
    float angularVelocity() const; ///< degrees per second
    /// Whether code has set the Transform since the last physics step wrote the body's pose: the body
    /// was put somewhere (drawn there at once), not moved there.
    bool placedByCode() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class Collider2D;
    bool frozen_ = false;
    void* physics_ = nullptr; ///< the module's record while registered
};

/// What OnCollisionEnter2D receives.
struct Collision2D {
    GameObject* gameObject = nullptr;    ///< the other object: its body's object, else its shape's
    Collider2D* collider = nullptr;      ///< the other object's shape
    Collider2D* otherCollider = nullptr; ///< this object's shape
    Vec2 relativeVelocity; ///< other's minus this one's velocity at the point, before impact; units/s
    Vec2 point;            ///< a contact point, world units
};

} // namespace tp
