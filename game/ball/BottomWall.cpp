#include "game/ball/BottomWall.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/ball/BallControler.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"

namespace tp {

void BottomWall::OnTriggerEnter2D(Collider2D& other) {
    GameObject& obj = other.gameObject();
    if (obj.CompareTag("Ball")) {
        // The ball's own trigger handling resets its bounciness and stops its countdown.
        if (auto* ball = obj.GetComponent<BallControler>()) ball->ReturnHome("floor");
        if (++AnchorUIAnimation >= 5) {
            AnchorUIAnimation = 0;
            if (Animator* a = anchor.MustGet()) a->SetTrigger("onLerp");
        }
    } else if (obj.CompareTag("Anchor")) {
        Trace::Event("anchor_floor", {{"pos", Trace::Xy(obj.transform().position())}});
        Destroy(obj, kAnchorLifetime); // it keeps falling, out of sight, until then
        if (GameEvents* hub = GameEvents::current.Get()) {
            hub->EnableBall();
            hub->GeneratBubble();
        }
    }
}

} // namespace tp
