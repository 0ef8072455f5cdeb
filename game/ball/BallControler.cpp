#include "game/ball/BallControler.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/ball/BallVFX.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"

#include <string>

namespace tp {
namespace {

// True while the aim dots are on screen.
bool DotsShown(const BallVFX* vfx) {
    if (!vfx || vfx->m_dotArray.empty()) return false;
    const GameObject* first = vfx->m_dotArray.front().Get();
    return first && first->activeSelf();
}

void SetReadyIdle(bool on) {
    if (GameObject* ready = GameObject::Find("ReadyAnimation"))
        if (auto* a = ready->GetComponent<Animator>()) a->SetBool("ReadyAnimationIdle", on);
}

} // namespace

void BallControler::Awake() {
    // The first row rises at the start: touch comes with the end of that rise.
    touchAllowed = false;
    inFlight = false;
    endAllowed = false;
    GetComponents();
    ballPower = 1;
}

void BallControler::GetComponents() {
    p_rigid2D = GetComponent<Rigidbody2D>();
    p_cam = Engine::Current().FindObjectOfType<Camera>();
    if (auto* a = GetComponent<Animator>()) a->SetTrigger("NormalBall");
    ballVFX = GetComponent<BallVFX>();
}

std::vector<TrailRenderer*> BallControler::Trails() const {
    std::vector<TrailRenderer*> out;
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        for (TrailRenderer* t : gameObject().GetChild(i)->GetComponentsInChildren<TrailRenderer>(true))
            out.push_back(t);
    return out;
}

void BallControler::Update() {
    if (Input::touchCount() == 0 || !touchAllowed) return;
    Touch touch = Input::GetTouch(0);
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    // The power-up buttons sit inside this box: touches there are theirs, in every phase. A finger
    // lifted there ends the aim without a launch, so the dots go with it.
    if (GameObject* box = GameObject::Find("TouchCollider"))
        if (auto* shape = box->GetComponent<BoxCollider2D>(); shape && shape->OverlapPoint(world.xy())) {
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) HideAim();
            return;
        }
    HandleMovement(touch);
}

void BallControler::OnDisable() {
    // Game over or an anchor round while a finger aims: that aim ends here.
    HideAim();
}

void BallControler::AllowTouchIfHome() {
    if (!inFlight && isActiveAndEnabled()) touchAllowed = true;
}

void BallControler::HideAim() {
    BallVFX* vfx = ballVFX.Get();
    if (DotsShown(vfx)) vfx->ChangeDotActiveState(false);
}

void BallControler::HandleMovement(const Touch& touch) {
    Camera* cam = p_cam.Get();
    BallVFX* vfx = ballVFX.Get();
    if (!cam) return;
    Vec3 p = transform().position();
    p.z = 0;
    Vec3 screen{touch.position.x, touch.position.y, 0};
    Vec3 w = cam->ScreenToWorldPoint(screen);
    switch (touch.phase) {
    case TouchPhase::Began: {
        if (touchAllowed) endAllowed = true;
        startPos = cam->WorldToViewportPoint(p);
        startPos.z = 0;
        // Not normalized: a lift without a move launches with the distance on screen.
        direction = cam->ScreenToViewportPoint(screen) - startPos;
        if (vfx) {
            vfx->SetDotStartPos(p);
            vfx->SetDotPosition(p, w);
            vfx->ChangeDotActiveState(true);
        }
        break;
    }
    case TouchPhase::Moved:
        if (vfx) vfx->SetDotPosition(p, w);
        direction = (cam->ScreenToViewportPoint(screen) - startPos).Normalized();
        break;
    case TouchPhase::Stationary:
        if (vfx) vfx->SetDotPosition(p, w);
        break;
    case TouchPhase::Ended: {
        if (!endAllowed) {
            HideAim();
            break;
        }
        time = 0;
        touchAllowed = false;
        inFlight = true;
        endAllowed = false;
        if (auto* body = p_rigid2D.Get()) body->ReleaseAll();
        if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(true);
        SetReadyIdle(true);
        auto trails = Trails();
        if (!trails.empty()) trails[0]->Clear();
        MovePlayerInDirection();
        if (vfx) vfx->ChangeDotActiveState(false);
        if (GameEvents* hub = GameEvents::current.Get()) hub->ButtonDisable();
        StartCoroutine(BallCountDowner());
        break;
    }
    case TouchPhase::Canceled:
        HideAim(); // the system took the finger: no launch, so no aim left on screen
        break;
    }
}

void BallControler::MovePlayerInDirection() {
    float f = direction.y > 0 ? Force + kUpwardExtra : Force;
    Vec2 impulse{direction.x * f, direction.y * f};
    if (auto* body = p_rigid2D.Get()) body->AddImpulse(impulse);
    Trace::Event(
        "launch",
        {{"direction", Trace::Xy(direction)}, {"impulse", Trace::Xy(impulse)}, {"power", ballPower}});
}

Routine BallControler::BallCountDowner() {
    // Ticks at the launch, 1 s later, and the return at 2 s: unless a bubble or a trigger resets `time`.
    while (time <= 1) {
        ++time;
        Log::Info(std::to_string(time));
        co_await Wait{1};
    }
    ReturnHome("countdown");
    if (bounceMaterial) bounceMaterial->SetBounciness(kHomeBounciness);
}

void BallControler::ReturnHome(const char* cause) {
    auto trails = Trails();
    for (std::size_t i = 0; i < trails.size() && i < 2; ++i) trails[i]->SetEnabled(false);
    transform().SetPosition(kHome);
    for (std::size_t i = 0; i < trails.size() && i < 2; ++i) trails[i]->Clear();
    for (std::size_t i = 0; i < trails.size() && i < 2; ++i) trails[i]->SetEnabled(true);
    transform().SetEulerAngles({0, 0, 0});
    if (auto* a = GetComponent<Animator>()) a->SetTrigger("NormalBall");
    ballPower = 1;
    if (auto* body = p_rigid2D.Get()) body->FreezeAll();
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
    if (auto* audio = GetComponent<AudioSource>()) audio->pitch = 1;
    SetReadyIdle(false);
    inFlight = false;
    Trace::Event("ball_home", {{"cause", cause}});
    if (GameEvents* hub = GameEvents::current.Get()) hub->GeneratBubble();
}

void BallControler::OnCollisionEnter2D(const Collision2D& collision) {
    if (bounceMaterial) {
        float b = bounceMaterial->bounciness();
        if (b < 2)
            bounceMaterial->SetBounciness(b + 0.7f);
        else if (b < 4)
            bounceMaterial->SetBounciness(b + 1);
        else if (b < 10)
            bounceMaterial->SetBounciness(b + 2);
    }
    if (collision.gameObject && collision.gameObject->CompareTag("Bubble")) time = 0;
}

void BallControler::OnTriggerEnter2D(Collider2D& other) {
    time = 0;
    if (other.gameObject().CompareTag("Respawn")) {
        if (bounceMaterial) bounceMaterial->SetBounciness(kHomeBounciness);
        StopAllCoroutines();
    }
}

} // namespace tp
