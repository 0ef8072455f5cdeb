#include "engine/physics/Physics2D.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <cmath>

namespace tp {
namespace {

PhysicsWorld* World() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Module<PhysicsWorld>() : nullptr;
}
// Leaving never creates the module.
PhysicsWorld* ExistingWorld() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<PhysicsWorld>() : nullptr;
}

} // namespace

void PhysicsMaterial2D::SetBounciness(float b) {
    bounciness_ = b;
    ++version_;
}
void PhysicsMaterial2D::SetFriction(float f) {
    friction_ = f;
    ++version_;
}

// ---- colliders -------------------------------------------------------------

void Collider2D::OnEnable() {
    if (queryOnly) return;
    if (auto* w = World()) w->Register(*this);
}
void Collider2D::OnDisable() {
    if (auto* w = ExistingWorld()) w->Unregister(*this);
}
void Collider2D::OnDestroy() {
    if (auto* w = ExistingWorld()) w->Unregister(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = ComponentAs<Rigidbody2D>(c.get()); rb && rb->physics_) return rb;
    return nullptr;
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
    if (!isActiveAndEnabled()) return false;
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float r = radius * std::max(std::abs(s.x), std::abs(s.y));
    Vec2 c = t.TransformPoint({offset.x, offset.y, 0}).xy();
    Vec2 d = p - c;
    return d.x * d.x + d.y * d.y <= r * r;
}

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
    if (!isActiveAndEnabled()) return false;
    const Transform& t = transform();
    // Into the object's own space, where the box is axis-aligned around the offset.
    Vec3 local = t.WorldMatrix().Inverse() * (Vec3{p.x, p.y, t.position().z} - t.position());
    return std::abs(local.x - offset.x) <= size.x * 0.5f && std::abs(local.y - offset.y) <= size.y * 0.5f;
}

// ---- bodies ----------------------------------------------------------------

void Rigidbody2D::OnEnable() {
    if (auto* w = World()) w->Register(*this);
}
void Rigidbody2D::OnDisable() {
    if (auto* w = ExistingWorld()) w->Unregister(*this);
}
void Rigidbody2D::OnDestroy() {
    if (auto* w = ExistingWorld()) w->Unregister(*this);
}

void Rigidbody2D::FreezeAll() {
    frozen_ = true;
    if (auto* w = ExistingWorld()) w->Refresh(*this);
}
void Rigidbody2D::ReleaseAll() {
    frozen_ = false;
    if (auto* w = ExistingWorld()) w->Refresh(*this);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (auto* w = ExistingWorld()) w->AddImpulse(*this, impulse);
}
Vec2 Rigidbody2D::velocity() const {
    auto* w = ExistingWorld();
    return w ? w->Velocity(*this) : Vec2{};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (auto* w = ExistingWorld()) w->SetVelocity(*this, v);
}
float Rigidbody2D::angularVelocity() const {
    auto* w = ExistingWorld();
    return w ? w->AngularVelocity(*this) : 0.0f;
}
bool Rigidbody2D::placedByCode() const {
    auto* w = ExistingWorld();
    return w && w->PlacedByCode(*this);
}

} // namespace tp
