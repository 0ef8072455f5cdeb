// 2D physics components, over Box2D 2.4 (engine/physics/PhysicsWorld).
//
// World units are scaled to Box2D metres by one constant (PhysicsWorld::kMetresPerUnit),
// so the ~80 x 140 unit play field suits Box2D's tuning. Components:
//   Rigidbody2D        dynamic, kinematic or static body; freeze/release; impulses
//   CircleCollider2D   a circle shape (radius, offset)
//   BoxCollider2D      a box shape (size, offset)
//   PhysicsMaterial2D  a shared asset: bounciness and friction; a change reaches
//                      every collider using it at once, existing contacts included
// An object with colliders but no Rigidbody2D gets a static body. Objects moved
// by setting their Transform are moved in the physics world before the next
// step. Callbacks (OnCollisionEnter2D, OnTriggerEnter2D, OnTriggerExit2D) are
// delivered after each step; changes they make apply after the step.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

#include <memory>

namespace tp {

class Rigidbody2D;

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
    std::uint64_t Version() const { return version_; }

  private:
    float bounciness_;
    float friction_;
    std::uint64_t version_ = 1;
};

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset;                                 ///< world units, in the object's space
    std::shared_ptr<PhysicsMaterial2D> material; ///< may be empty: bounciness 0, friction 0.4

    /// Whether the shape contains the world point (x and y only).
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f; ///< world units, scaled by the object's largest x/y scale
    bool OverlapPoint(Vec2 worldPoint) const override;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1}; ///< world units, scaled by the object's scale
    bool OverlapPoint(Vec2 worldPoint) const override;
};

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1; ///< kg
    float gravityScale = 1;
    float drag = 0; ///< linear damping, 1/s
    float angularDrag = 0.05f;
    bool isBullet = false; ///< continuous collision against moving bodies too
    float maxSpeed = 0;    ///< world units per second; 0 means no cap beyond Box2D's own

    /// Position and rotation frozen (Unity's RigidbodyConstraints2D.FreezeAll) or free.
    void FreezeAll();
    void ReleaseAll();
    bool frozen() const { return frozen_; }

    /// An instant change of momentum (mass x world units per second).
    void AddImpulse(Vec2 impulse);
    Vec2 velocity() const; ///< world units per second
    void SetVelocity(Vec2 v);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool frozen_ = false;
};

/// What OnCollisionEnter2D receives.
struct Collision2D {
    GameObject* gameObject = nullptr;    ///< the other object
    Collider2D* collider = nullptr;      ///< the other object's shape
    Collider2D* otherCollider = nullptr; ///< this object's shape
    Vec2 relativeVelocity;               ///< world units per second
    Vec2 point;                          ///< a contact point, world units
};

} // namespace tp
