#include "game/ball/PowerUpButtonEnabler.hpp"

#include "game/core/GameEvents.hpp"

namespace tp {

void PowerUpButtonEnabler::Start() {
    GameEvents::current->onButtonEnable +=
        GameEvents::Handler(this, &PowerUpButtonEnabler::Current_onButtonEnable);
    GameEvents::current->onButtonDisable +=
        GameEvents::Handler(this, &PowerUpButtonEnabler::Current_onButtonDisable);
}

void PowerUpButtonEnabler::Current_onButtonEnable() {
    if (Button* b = button().MustGet()) b->interactable = true;
}

void PowerUpButtonEnabler::Current_onButtonDisable() {
    if (Button* b = button().MustGet()) b->interactable = false;
}

void PowerUpButtonEnabler::AnchorButtonEnablerMethod() {
    Current_onButtonEnable();
}

bool PowerUpButtonEnabler::Call(std::string_view op) {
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
