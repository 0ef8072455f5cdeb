#include "game/ball/AimHint.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "engine/time/Time.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

namespace {
// Shares of one cycle: the finger comes down on the ball, drags, lifts, and the field rests a moment.
constexpr float kPressEnd = 0.12f;
constexpr float kDragEnd = 0.62f;
constexpr float kLiftEnd = 0.78f;

float EaseInOut(float t) {
    return t * t * (3 - 2 * t);
}
void SetAlpha(GameObject* o, float a) {
    if (!o) return;
    if (auto* r = o->GetComponent<SpriteRenderer>()) r->color.a = a;
}
} // namespace

void AimHint::Start() {
    const DataContainer* d = DataContainer::instance.Get();
    // Without a store (a bare test scene) there is no player to teach.
    if (!d || d->AimHintSeen()) {
        Show(false);
        return;
    }
    // The record is written now, while this is still the first game: a player who leaves before the
    // first launch has played a game, and without the record that would count as taught.
    DataContainer::instance->SaveHints();
    if (GameEvents* hub = GameEvents::current.Get())
        hub->onButtonDisable += GameEvents::Handler(this, &AimHint::Current_onButtonDisable);
    startedAt_ = Time::time();
    Show(true);
    Update();
}

void AimHint::Show(bool on) {
    showing_ = on;
    if (GameObject* f = finger.MustGet()) f->SetActive(on);
    for (auto& d : dots)
        if (GameObject* o = d.MustGet()) o->SetActive(on);
    if (GameObject* c = caption.MustGet()) c->SetActive(on);
}

void AimHint::Update() {
    if (!showing_) return;
    GameObject* b = ball.Get();
    GameObject* f = finger.Get();
    if (!b || !f) return;
    // During an anchor round the ball is away: so is the lesson, until it is back.
    bool ballShown = b->activeInHierarchy();
    if (GameObject* c = caption.Get(); c && c->activeSelf() != ballShown) c->SetActive(ballShown);
    Vec3 home = b->transform().position();
    float phase = float(std::fmod(Time::time() - startedAt_, double(cycleSeconds)) / cycleSeconds);
    float along = 0, fingerAlpha = 1, dotsAlpha = 1;
    if (phase < kPressEnd) {
        fingerAlpha = phase / kPressEnd;
        dotsAlpha = 0;
    } else if (phase < kDragEnd) {
        along = EaseInOut((phase - kPressEnd) / (kDragEnd - kPressEnd));
    } else if (phase < kLiftEnd) {
        along = 1;
        fingerAlpha = dotsAlpha = 1 - (phase - kDragEnd) / (kLiftEnd - kDragEnd);
    } else {
        along = 1;
        fingerAlpha = dotsAlpha = 0;
    }
    if (!ballShown) fingerAlpha = dotsAlpha = 0;
    Vec2 at = Vec2{home.x, home.y} + drag * along;
    f->transform().SetPosition({at.x + tip.x, at.y + tip.y, home.z});
    SetAlpha(f, fingerAlpha);
    // The dots run from the ball to the finger, as the real aim's do, spread over the length dragged.
    const float n = float(dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        GameObject* o = dots[i].Get();
        if (!o) continue;
        float share = (float(i) + 1) / (n + 1);
        Vec2 p = Vec2{home.x, home.y} + drag * (along * share);
        o->transform().SetPosition({p.x, p.y, home.z});
        // A dot shows once the finger has passed it.
        SetAlpha(o, along * float(dots.size()) >= float(i) + 0.5f ? dotsAlpha : 0);
    }
}

void AimHint::Current_onButtonDisable() {
    if (!showing_) return;
    GameObject* b = ball.Get();
    // An anchor round hides the ball first: that is no launch, and the lesson stays.
    if (!b || !b->activeInHierarchy()) return;
    Show(false);
    if (GameEvents* hub = GameEvents::current.Get())
        hub->onButtonDisable -= GameEvents::Handler(this, &AimHint::Current_onButtonDisable);
    if (DataContainer* d = DataContainer::instance.Get()) {
        d->AimHintSeen(true);
        d->SaveHints();
    }
}

bool AimHint::Call(std::string_view op) {
    if (op == "Current_onButtonDisable") {
        Current_onButtonDisable();
        return true;
    }
    return false;
}

} // namespace tp
