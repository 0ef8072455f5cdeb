#include "game/ball/FireBallButtonEnabler.hpp"

#include "game/core/GameEvents.hpp"

namespace tp {

void FireBallButtonEnabler::Start() {
    GameEvents::current->onButtonEnable +=
        GameEvents::Handler(this, &FireBallButtonEnabler::Current_onButtonEnable);
    GameEvents::current->onButtonDisable +=
        GameEvents::Handler(this, &FireBallButtonEnabler::Current_onButtonDisable);
}

void FireBallButtonEnabler::Current_onButtonEnable() {
    if (Button* b = fireBallButton.MustGet()) b->interactable = true;
}

void FireBallButtonEnabler::Current_onButtonDisable() {
    if (Button* b = fireBallButton.MustGet()) b->interactable = false;
}

void FireBallButtonEnabler::AnchorButtonEnablerMethod() {
    Current_onButtonEnable();
}

bool FireBallButtonEnabler::Call(std::string_view op) {
    if (op == "Current_onButtonEnable" || op == "AnchorButtonEnablerMethod") {
        Current_onButtonEnable();
        return true;
    }
    if (op == "Current_onButtonDisable") {
        Current_onButtonDisable();
        return true;
    }
    return false;
}

} // namespace tp
