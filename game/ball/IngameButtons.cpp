#include "game/ball/IngameButtons.hpp"

#include "engine/anim/Animator.hpp"
#include "game/ball/BallControler.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"

#include <string>

namespace tp {

void IngameButtons::Start() {
    GameEvents::current->onEnableBall += GameEvents::Handler(this, &IngameButtons::Current_onEnableBall);
}

void IngameButtons::Current_onEnableBall() {
    if (GameObject* b = ball.MustGet()) b->SetActive(true);
}

void IngameButtons::ActivateAnchorRound(Button*) {
    DataContainer& d = *DataContainer::instance;
    if (d.AnchorAmount() <= 0) {
        if (Animator* n = noAnchors.MustGet()) n->SetTrigger("Run");
        return;
    }
    if (GameObject* b = ball.MustGet()) {
        // The ball comes back with the anchor's row, and is aimed again once that row has risen.
        if (auto* c = b->GetComponent<BallControler>()) c->touchAllowed = false;
        b->SetActive(false);
    }
    if (GameObject* m = anchorMarker.MustGet()) m->SetActive(true);
    d.AnchorAmount(d.AnchorAmount() - 1);
    if (Text* t = anchorAmount.MustGet()) t->text = std::to_string(d.AnchorAmount());
    d.Save1ValuesChanged();
    Trace::Event("anchor_round", {{"anchors_left", d.AnchorAmount()}});
    GameEvents::current->ButtonDisable();
}

void IngameButtons::AtiveFireBall() {
    DataContainer& d = *DataContainer::instance;
    if (d.FireBallAmount() <= 0) {
        if (Animator* n = noFireBalls.MustGet()) n->SetTrigger("Run");
        return;
    }
    int power = 0;
    const char* trigger = nullptr;
    switch (d.FireBallLVL()) {
    case 1:
        power = 2, trigger = "FireBallLVL1";
        break;
    case 2:
        power = 3, trigger = "MOFO";
        break;
    case 3:
        power = 4, trigger = "FireBallLVL3";
        break;
    default:
        return; // an unknown level spends nothing
    }
    if (GameObject* b = ball.MustGet()) {
        if (auto* c = b->GetComponent<BallControler>()) c->ballPower = power;
        if (auto* a = b->GetComponent<Animator>()) a->SetTrigger(trigger);
    }
    d.FireBallAmount(d.FireBallAmount() - 1);
    if (Text* t = fireBallAmount.MustGet()) t->text = std::to_string(d.FireBallAmount());
    d.Save1ValuesChanged();
    Trace::Event("fireball",
                 {{"level", d.FireBallLVL()}, {"power", power}, {"fireballs_left", d.FireBallAmount()}});
}

bool IngameButtons::Call(std::string_view op) {
    if (op == "ActivateAnchorRound") {
        ActivateAnchorRound(nullptr);
        return true;
    }
    if (op == "AtiveFireBall") {
        AtiveFireBall();
        return true;
    }
    if (op == "Current_onEnableBall") {
        Current_onEnableBall();
        return true;
    }
    return false;
}

} // namespace tp
