#include "engine/anim/Animator.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tp {
namespace {

float Eased(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::OutBounce: {
        const float n = 7.5625f, d = 2.75f;
        if (t < 1 / d) return n * t * t;
        if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
        if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
        return t -= 2.625f / d, n * t * t + 0.984375f;
    }
    case Ease::Step:
        return t < 1 ? 0.0f : 1.0f;
    }
    return t;
}

// The keys around time t and the eased fraction between them.
struct Sample {
    const Track::Key* a;
    const Track::Key* b;
    float f;
};
Sample SampleAt(const Track& tr, float t) {
    const auto& k = tr.keys;
    if (t <= k.front().time) return {&k.front(), &k.front(), 0};
    for (std::size_t i = 0; i + 1 < k.size(); ++i)
        if (t < k[i + 1].time) {
            float span = k[i + 1].time - k[i].time;
            float f = span > 0 ? (t - k[i].time) / span : 1;
            return {&k[i], &k[i + 1], Eased(k[i].ease, f)};
        }
    return {&k.back(), &k.back(), 0};
}

GameObject* ResolveChild(GameObject& root, std::string_view path) {
    // Every track of every animator each tick: the parts are views, never copies.
    GameObject* o = &root;
    std::size_t start = 0;
    while (o && start < path.size()) {
        std::size_t slash = path.find('/', start);
        o = o->FindChild(
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return o;
}

Color ColorOf(GameObject& o) {
    if (auto* r = o.GetComponent<SpriteRenderer>()) return r->color;
    if (auto* i = o.GetComponent<Image>()) return i->color;
    if (auto* t = o.GetComponent<Text>()) return t->color;
    return {};
}
void SetColor(GameObject& o, Color c) {
    if (auto* r = o.GetComponent<SpriteRenderer>()) r->color = c;
    if (auto* i = o.GetComponent<Image>()) i->color = c;
    if (auto* t = o.GetComponent<Text>()) t->color = c;
}
const Sprite* SpriteOf(GameObject& o) {
    if (auto* r = o.GetComponent<SpriteRenderer>()) return r->sprite;
    if (auto* i = o.GetComponent<Image>()) return i->sprite;
    return nullptr;
}
void SetSprite(GameObject& o, const Sprite* s) {
    if (auto* r = o.GetComponent<SpriteRenderer>()) r->sprite = s;
    if (auto* i = o.GetComponent<Image>()) i->sprite = s;
}
void MoveBy(GameObject& o, Vec3 d) {
    if (auto* rt = o.GetComponent<RectTransform>())
        rt->anchoredPosition = rt->anchoredPosition + d.xy();
    else
        o.transform().SetLocalPosition(o.transform().localPosition() + d);
}

} // namespace

// ---- Animator --------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
    triggers_.insert(name);
}
void Animator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}
void Animator::SetBool(const std::string& name, bool value) {
    bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    RestoreTouched();
    runtimeAnimatorController = std::move(controller);
    triggers_.clear();
    bools_.clear();
    state_.clear();
    stateTime_ = 0;
    entered_ = false;
}

void Animator::OnEnable() {
    Engine::Current().Module<AnimationSystem>().Add(this);
}
void Animator::OnDisable() {
    if (auto* sys = Engine::Current().FindModule<AnimationSystem>()) sys->Remove(this);
}

const AnimatorController::State* Animator::FindState(const std::string& name) const {
    if (!runtimeAnimatorController) return nullptr;
    for (auto& s : runtimeAnimatorController->states)
        if (s.name == name) return &s;
    return nullptr;
}

Animator::Rest& Animator::RestOf(GameObject* target, Track::Property p) {
    for (auto& r : rests_)
        if (r.target == target && r.property == p) return r;
    Rest r{target, p, {}, ColorOf(*target), SpriteOf(*target), target->activeSelf(), {}};
    if (p == Track::Property::Scale || p == Track::Property::ScaleXY)
        r.value = target->transform().localScale();
    if (p == Track::Property::Rotation) r.value = target->transform().localEulerAngles();
    rests_.push_back(r);
    return rests_.back();
}

void Animator::RestoreTouched() {
    for (auto& r : rests_) {
        GameObject& o = *r.target;
        switch (r.property) {
        case Track::Property::Scale:
        case Track::Property::ScaleXY:
            o.transform().SetLocalScale(r.value);
            break;
        case Track::Property::Rotation:
            o.transform().SetLocalEulerAngles(r.value);
            break;
        case Track::Property::Offset:
            MoveBy(o, -r.appliedOffset);
            break;
        case Track::Property::Color:
        case Track::Property::Alpha:
            SetColor(o, r.color);
            break;
        case Track::Property::Sprite:
            SetSprite(o, r.sprite);
            break;
        case Track::Property::Active:
            if (&o != &gameObject()) o.SetActive(r.active);
            break;
        }
    }
    rests_.clear();
}

void Animator::Enter(const AnimatorController::State& s) {
    RestoreTouched();
    state_ = s.name;
    stateTime_ = 0;
    float length = s.clip && s.speed > 0 ? s.clip->length / s.speed : 0;
    Apply(s, 0);
    AnimatorStateInfo info{s.name, length};
    auto behaviours = s.behaviours; // a behaviour may swap the controller
    for (auto& b : behaviours) b->OnStateEnter(*this, info);
}

void Animator::Apply(const AnimatorController::State& s, float t) {
    if (!s.clip) return;
    for (const Track& tr : s.clip->tracks) {
        if (tr.keys.empty()) continue;
        GameObject* target = ResolveChild(gameObject(), tr.child);
        if (!target) continue;
        Rest& rest = RestOf(target, tr.property);
        Sample sm = SampleAt(tr, t);
        Vec3 v = sm.a->value + (sm.b->value - sm.a->value) * sm.f;
        switch (tr.property) {
        case Track::Property::Scale:
            target->transform().SetLocalScale({rest.value.x * v.x, rest.value.y * v.x, rest.value.z});
            break;
        case Track::Property::ScaleXY:
            target->transform().SetLocalScale({rest.value.x * v.x, rest.value.y * v.y, rest.value.z});
            break;
        case Track::Property::Rotation:
            target->transform().SetLocalEulerAngles({rest.value.x, rest.value.y, rest.value.z + v.x});
            break;
        case Track::Property::Offset:
            MoveBy(*target, v - rest.appliedOffset);
            rest.appliedOffset = v;
            break;
        case Track::Property::Color: {
            float a = sm.a->alpha + (sm.b->alpha - sm.a->alpha) * sm.f;
            SetColor(*target, {v.x, v.y, v.z, a});
            break;
        }
        case Track::Property::Alpha: {
            Color c = ColorOf(*target);
            c.a = v.x;
            SetColor(*target, c);
            break;
        }
        case Track::Property::Sprite:
            SetSprite(*target, sm.f >= 1 ? sm.b->sprite : sm.a->sprite);
            break;
        case Track::Property::Active:
            if (target != &gameObject()) target->SetActive(v.x > 0.5f);
            break;
        }
    }
}

void Animator::Tick(float seconds) {
    auto controller = runtimeAnimatorController; // kept alive while this tick runs
    if (!controller || controller->states.empty()) return;
    if (!entered_) {
        entered_ = true;
        const auto* entry = FindState(controller->entry);
        Enter(entry ? *entry : controller->states.front());
        if (runtimeAnimatorController != controller) return;
    }
    const auto* cur = FindState(state_);
    if (!cur) return;
    float length = cur->clip && cur->speed > 0 ? cur->clip->length / cur->speed : 0;

    // At most one transition per frame, the first that holds in declaration order.
    for (const auto& tr : controller->transitions) {
        if (!(tr.from.empty() || tr.from == "*" || tr.from == state_)) continue;
        bool ok = true;
        for (const auto& c : tr.conditions) {
            if (c.kind == AnimatorController::Condition::Kind::Trigger)
                ok &= triggers_.count(c.parameter) > 0;
            if (c.kind == AnimatorController::Condition::Kind::BoolTrue) ok &= GetBool(c.parameter);
            if (c.kind == AnimatorController::Condition::Kind::BoolFalse) ok &= !GetBool(c.parameter);
        }
        if (tr.exitTime) ok &= length <= 0 || stateTime_ >= *tr.exitTime * length;
        if (!ok) continue;
        const auto* to = FindState(tr.to);
        if (!to) continue;
        for (const auto& c : tr.conditions)
            if (c.kind == AnimatorController::Condition::Kind::Trigger) triggers_.erase(c.parameter);
        Enter(*to);
        if (runtimeAnimatorController != controller) return;
        cur = to;
        break;
    }

    const AnimationClip* clip = cur->clip.get();
    float prev = stateTime_;
    stateTime_ += seconds;
    if (!clip) return;
    float speed = cur->speed;
    float t0 = prev * speed, t1 = stateTime_ * speed;
    float len = clip->length;
    if (clip->loop && len > 0) {
        // Events of every lap passed in this frame.
        for (float lap = std::floor(t0 / len) * len; lap <= t1; lap += len)
            for (const auto& e : clip->events) {
                float at = lap + e.time;
                if ((at > t0 || (prev == 0 && at == 0)) && at <= t1) gameObject().SendMessage(e.function);
            }
        Apply(*cur, std::fmod(t1, len));
    } else {
        for (const auto& e : clip->events)
            if ((e.time > t0 || (prev == 0 && e.time == 0)) && e.time <= t1)
                gameObject().SendMessage(e.function);
        Apply(*cur, std::min(t1, len));
    }
}

// ---- AnimationSystem ---------------------------------------------------------

void AnimationSystem::Add(Animator* a) {
    for (auto& r : animators_)
        if (r.Get() == a) return;
    animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [&](const Ref<Animator>& r) { return !r || r.Get() == a; }),
                     animators_.end());
}

void AnimationSystem::OnLateFrame(float seconds) {
    ticking_.assign(animators_.begin(), animators_.end()); // events may enable, disable or destroy animators
    for (auto& r : ticking_)
        if (Animator* a = r.Get(); a && a->isActiveAndEnabled()) a->Tick(seconds);
    animators_.erase(
        std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
        animators_.end());
}

} // namespace tp
