#include "game/field/NormalBubbleHandler.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Random.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/time/Time.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/StressReceiver.hpp"
#include "game/ball/TraumaInducer.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"
#include "game/field/RowGeometry.hpp"
#include "game/flow/GameManager.hpp"
#include "game/menus/VibrationSSSS.hpp"

#include <algorithm>

namespace tp {
namespace {

constexpr std::int64_t kVibrateMs = 100; // bursts and melts

bool SoundOn() {
    DataContainer* d = DataContainer::instance.Get();
    return d && d->Sound();
}

} // namespace

void NormalBubbleHandler::BubbleLife(int value) {
    bubbleLife = value;
    UpdateBubbleNumber(value);
}

void NormalBubbleHandler::IsLockBubble(bool value) {
    isLockBubble = value;
    if (value) EnableChilldAnimation();
}

const Sprite* NormalBubbleHandler::SpriteFor(int value) const {
    const Sprite* const all[] = {_1, _2, _3, _4, _5, _6, _7, _8, _9, _10};
    return all[value - 1];
}

void NormalBubbleHandler::UpdateBubbleNumber(int value) {
    spriteRenderer = GetComponent<SpriteRenderer>();
    if (value < 1 || value > 10) return;
    if (SpriteRenderer* r = spriteRenderer.Get()) r->sprite = SpriteFor(value);
}

void NormalBubbleHandler::EnableChilldAnimation() {
    if (GameObject* lock = lockGameobject.MustGet())
        if (auto* a = lock->GetComponent<Animator>()) a->SetEnabled(true);
}

SpriteRenderer* NormalBubbleHandler::LockRenderer() const {
    GameObject* lock = lockGameobject.Get();
    return lock ? lock->GetComponent<SpriteRenderer>() : nullptr;
}

void NormalBubbleHandler::PlaySoundAndVibrate(const std::shared_ptr<const AudioClip>& audioClip) {
    if (!SoundOn()) return;
    if (auto* source = GetComponent<AudioSource>()) {
        source->clip = audioClip;
        source->Play();
    }
}

void NormalBubbleHandler::PlayVibrate() {
    DataContainer* d = DataContainer::instance.Get();
    if (d && d->Vibration()) VibrationSSSS::Vibrate(kVibrateMs);
}

void NormalBubbleHandler::Start() {
    iceMelted = false;
    animator = GetComponent<Animator>();
    if (GameEvents* hub = GameEvents::current.Get())
        hub->onSpawnEnded += GameEvents::Handler(this, &NormalBubbleHandler::Current_onSpawnEnded);
    StartCoroutine(BubbleMover());
}

void NormalBubbleHandler::Unsubscribe() {
    if (GameEvents* hub = GameEvents::current.Get())
        hub->onSpawnEnded -= GameEvents::Handler(this, &NormalBubbleHandler::Current_onSpawnEnded);
}

// Bubbles swept at game over are still subscribed; leave no handler behind.
void NormalBubbleHandler::OnDestroy() {
    Unsubscribe();
}

void NormalBubbleHandler::Current_onSpawnEnded() {
    StartCoroutine(BubbleMover());
}

bool NormalBubbleHandler::AnyRising() {
    for (auto* b : Engine::Current().FindObjectsOfType<NormalBubbleHandler>())
        if (b->moveTime < b->moveDuration) return true;
    return false;
}

Routine NormalBubbleHandler::BubbleMover() {
    Transform& t = transform();
    moveTime = 0;
    startBubblePosition = t.position();
    endBubblePosition = {startBubblePosition.x, startBubblePosition.y + rows::kRise, startBubblePosition.z};
    while (moveTime < moveDuration) {
        moveTime += Time::deltaTime();
        Vec3 p = Vec3::Lerp(startBubblePosition, endBubblePosition, std::min(moveTime / moveDuration, 1.0f));
        t.SetPosition({p.x, p.y, 0});
        co_await NextFrame{};
    }
    // The round's rise is over when the last bubble's is, whatever the fade does: the ball may be
    // aimed again if it is home (a row spawned in the frame of a launch never frees a ball in flight).
    if (!AnyRising())
        if (GameObject* ball = GameObject::FindWithTag("Ball"))
            if (auto* bc = ball->GetComponent<BallControler>()) bc->AllowTouchIfHome();
    if (t.position().y < rows::kFadeInBelow) {
        if (auto* r = GetComponent<SpriteRenderer>()) {
            Color c = r->materialColor;
            // 0.05, 0.10, ... 0.95: never quite opaque, as the art expects.
            for (int step = 1; step <= 19; ++step) {
                r->color = {c.r, c.g, c.b, 0.05f * float(step)};
                co_await Wait{0.01f};
            }
        }
    }
}

void NormalBubbleHandler::AddScore() {
    GameObject* gm = GameObject::Find("GameManager");
    auto* m = gm ? gm->GetComponent<GameManager>() : nullptr;
    if (!m) return;
    DataContainer* d = DataContainer::instance.Get();
    m->Score(m->Score() + (d && d->X2Score() ? 2 : 1));
}

void NormalBubbleHandler::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag("Ball")) return;
    Vec3 pos = transform().position();
    if (isLockBubble) {
        if (flagLock) {
            if (GameObject* lock = lockGameobject.MustGet())
                if (auto* a = lock->GetComponent<Animator>()) a->SetTrigger("LockBreak");
            PlaySoundAndVibrate(chainBreak);
            flagLock = false;
            Trace::Event("lock_break", {{"pos", Trace::Xy(pos)}});
        }
        return;
    }
    if (bubbleLife == 10 && !iceMelted) {
        MeltIce();
        return;
    }
    auto* ball = other->GetComponent<BallControler>();
    int power = ball ? ball->ballPower : 1;
    int before = bubbleLife;
    bubbleLife = bubbleLife - power;
    Trace::Event(
        "bubble_hit",
        {{"value_before", before}, {"value_after", bubbleLife}, {"power", power}, {"pos", Trace::Xy(pos)}});
    if (bubbleLife > 0) {
        if (SoundOn())
            if (auto* source = other->GetComponent<AudioSource>()) {
                source->Play();
                source->pitch += 0.05f;
            }
        UpdateBubbleNumber(bubbleLife);
        return;
    }
    shellchance = Random::Engine().Int(1, 4);
    Unsubscribe();
    if (Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger("BubbleSplash");
    }
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
    Trace::Event("bubble_burst", {{"pos", Trace::Xy(pos)}, {"cause", "ball"}});
    if (shellchance == 2 && shell) {
        Instantiate(shell, pos, {});
        Trace::Event("shell_placed", {{"pos", Trace::Xy(pos)}});
    }
    if (plus1) Instantiate(plus1, {pos.x, pos.y + 6, 0}, {});
    AddScore();
    PlaySoundAndVibrate(splashSound);
    PlayVibrate();
}

void NormalBubbleHandler::MeltIce() {
    Vec3 pos = transform().position();
    Unsubscribe();
    if (Animator* a = animator.Get()) {
        a->SetEnabled(true);
        a->SetTrigger("IceMelt");
    }
    Trace::Event("bubble_melt", {{"pos", Trace::Xy(pos)}});
    if (plus1) Instantiate(plus1, {pos.x, pos.y + 3, 0}, {});
    StartCoroutine(ShellForIceMelt());
    AddScore();
    iceMelted = true;
    PlaySoundAndVibrate(iceSound);
    PlayVibrate();
}

Routine NormalBubbleHandler::ShellForIceMelt() {
    for (int i = 0; i < 3; ++i) {
        Vec3 pos = transform().position();
        Vec3 at{pos.x, pos.y + 2.0f * float(i), 0};
        if (shell) {
            Instantiate(shell, at, {});
            Trace::Event("shell_placed", {{"pos", Trace::Xy(at)}});
        }
        co_await Wait{0.05f};
    }
}

void NormalBubbleHandler::AnchorHit() {
    Vec3 pos = transform().position();
    Trace::Event("anchor_hit", {{"pos", Trace::Xy(pos)}, {"value", bubbleLife}});
    shellchance = Random::Engine().Int(1, 4);
    Unsubscribe();
    Animator* a = animator.Get();
    if (a) a->SetEnabled(true);
    if (bubbleLife == 10) {
        if (a) a->SetTrigger("IceMelt");
        StartCoroutine(ShellForIceMelt());
    } else {
        if (a) a->SetTrigger("BubbleSplash");
        if (GameObject* lock = lockGameobject.MustGet()) lock->SetActive(false);
    }
    if (a) a->SetTrigger("BubbleSplash");
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
    Trace::Event("bubble_burst", {{"pos", Trace::Xy(pos)}, {"cause", "anchor"}});
    if (GameObject* cam = GameObject::Find("Main Camera"))
        if (auto* inducer = cam->GetComponent<TraumaInducer>()) inducer->StartCoroutine(inducer->Shake());
    if (shellchance == 2 && shell) {
        Instantiate(shell, pos, {});
        Trace::Event("shell_placed", {{"pos", Trace::Xy(pos)}});
    }
    if (plus1) Instantiate(plus1, {pos.x, pos.y + 3, 0}, {});
    AddScore();
    PlaySoundAndVibrate(splashSound);
}

Routine NormalBubbleHandler::Shaker() {
    for (;;) {
        if (auto* inducer = GetComponent<TraumaInducer>()) inducer->StartCoroutine(inducer->Shake());
        co_await Wait{0.1f};
    }
}

void NormalBubbleHandler::SetShaking(GameObject& bubble, bool on) {
    if (auto* i = bubble.GetComponent<TraumaInducer>()) i->SetEnabled(on);
    if (auto* r = bubble.GetComponent<StressReceiver>()) r->SetEnabled(on);
}

void NormalBubbleHandler::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    if (o.CompareTag("Anchor")) AnchorHit();
    if (o.CompareTag("ShakeWall")) StartCoroutine(Shaker());
    if (o.CompareTag("TopWall")) {
        if (SpriteRenderer* r = LockRenderer()) r->sprite = loseSprite;
        for (GameObject* b : GameObject::FindGameObjectsWithTag("Bubble")) SetShaking(*b, false);
    }
}

void NormalBubbleHandler::OnTriggerExit2D(Collider2D& other) {
    if (other.gameObject().CompareTag("TopWall")) SetShaking(gameObject(), false);
}

Routine NormalBubbleHandler::Lose() {
    SpriteRenderer* lock = LockRenderer();
    if (lock) lock->sprite = loseSprite;
    auto show = [this](bool on) {
        if (auto* r = GetComponent<SpriteRenderer>()) r->SetEnabled(on);
        if (SpriteRenderer* l = LockRenderer()) l->SetEnabled(on);
    };
    for (int blink = 0; blink < 2; ++blink) {
        co_await Wait{0.4f};
        show(false);
        co_await Wait{0.4f};
        show(true);
    }
}

bool NormalBubbleHandler::Call(std::string_view op) {
    if (op == "Lose") {
        StartCoroutine(Lose());
        return true;
    }
    if (op == "EnableChilldAnimation") {
        EnableChilldAnimation();
        return true;
    }
    return false;
}

} // namespace tp
