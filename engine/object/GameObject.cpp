#include "engine/object/GameObject.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace tp {
namespace {
// One counter for every transform: a version never repeats, so a parent's
// change is seen by comparing sums or maxima of versions up the chain.
std::uint64_t g_transformVersion = 1;
std::uint64_t g_hierarchyVersion = 1;
} // namespace

// ---- Transform -------------------------------------------------------------

void Transform::Touch() {
    version_ = ++g_transformVersion;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalEulerAngles(Vec3 deg) {
    localEuler_ = deg;
    Touch();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

std::uint64_t Transform::VersionThroughParents() const {
    std::uint64_t v = version_;
    for (Transform* p = parent(); p; p = p->parent()) v = std::max(v, p->version_);
    return v;
}

Mat3 Transform::WorldMatrix() const {
    Mat3 local = Mat3::FromEuler(localEuler_) * Mat3::Scale(localScale_);
    if (Transform* p = parent()) return p->WorldMatrix() * local;
    return local;
}

Vec3 Transform::position() const {
    if (Transform* p = parent()) return p->TransformPoint(localPosition_);
    return localPosition_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + WorldMatrix() * local;
}

void Transform::SetPosition(Vec3 world) {
    if (Transform* p = parent())
        localPosition_ = p->WorldMatrix().Inverse() * (world - p->position());
    else
        localPosition_ = world;
    Touch();
}

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (Transform* p = parent(); p; p = p->parent()) e += p->localEuler_;
    return e;
}

void Transform::SetEulerAngles(Vec3 worldDeg) {
    Vec3 parentDeg{};
    if (Transform* p = parent()) parentDeg = p->eulerAngles();
    localEuler_ = worldDeg - parentDeg;
    Touch();
}

void Transform::SetPositionAndRotation(Vec3 world, Vec3 worldDeg) {
    SetPosition(world);
    SetEulerAngles(worldDeg);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

// ---- Component -------------------------------------------------------------

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (auto* e = Engine::TryCurrent()) e->NotifyEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopCoroutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}
void Behaviour::StopAllCoroutines() {
    Engine::Current().StopRoutinesOf(*this);
}

namespace {
Routine InvokeAfter(std::function<void()> fn, float seconds) {
    co_await Wait{seconds};
    fn();
}
} // namespace

RoutineHandle Behaviour::Invoke(std::string op, float seconds) {
    return InvokeFn([this, op = std::move(op)] { Call(op); }, seconds);
}
RoutineHandle Behaviour::InvokeFn(std::function<void()> fn, float seconds) {
    return StartCoroutine(InvokeAfter(std::move(fn), seconds));
}

// ---- GameObject ------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    transform_.owner_ = this;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    if (before == after) return;
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    if (after)
        e->NotifyActivated(*this);
    else
        e->NotifyDeactivated(*this);
}

std::uint64_t GameObject::HierarchyVersion() {
    return g_hierarchyVersion;
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
    if (p == parent_ || p == this) return;
    Vec3 pos = transform_.position();
    Vec3 rot = transform_.eulerAngles();
    bool wasActive = activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    ++g_hierarchyVersion;
    if (p) p->children_.push_back(this);
    if (worldPositionStays)
        transform_.SetPositionAndRotation(pos, rot);
    else
        transform_.Touch();
    bool nowActive = activeInHierarchy();
    if (Engine* e = Engine::TryCurrent(); e && wasActive != nowActive) {
        if (nowActive)
            e->NotifyActivated(*this);
        else
            e->NotifyDeactivated(*this);
    }
}

GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (Engine* e = Engine::TryCurrent()) e->NotifyComponentAdded(ref);
}

bool GameObject::SendMessage(std::string_view op) {
    bool any = false;
    for (std::size_t i = 0; i < components_.size(); ++i) any |= components_[i]->Call(op);
    return any;
}

GameObject* GameObject::Find(std::string_view n) {
    return Engine::Current().Find(n);
}
GameObject* GameObject::FindWithTag(std::string_view t) {
    return Engine::Current().FindWithTag(t);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    return Engine::Current().FindGameObjectsWithTag(t);
}

} // namespace tp
