#include "game/ball/PowerUpReadyWatcher.hpp"

#include "game/ball/BallControler.hpp"
#include "game/core/GameEvents.hpp"

namespace tp {

void PowerUpReadyWatcher::Start() {
    GameEvents::current->onButtonDisable +=
        GameEvents::Handler(this, &PowerUpReadyWatcher::Current_onButtonDisable);
}

void PowerUpReadyWatcher::Update() {
    if (!waiting) return;
    GameObject* b = ball.Get();
    if (!b || !b->activeInHierarchy()) return;
    auto* c = b->GetComponent<BallControler>();
    if (!c || !c->isActiveAndEnabled() || !c->touchAllowed) return;
    waiting = false;
    if (GameEvents* hub = GameEvents::current.Get()) hub->ButtonEnable();
}

} // namespace tp
