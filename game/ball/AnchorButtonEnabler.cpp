#include "game/ball/AnchorButtonEnabler.hpp"

#include "game/core/GameEvents.hpp"

namespace tp {

void AnchorButtonEnabler::Start() {
    GameEvents::current->onButtonEnable +=
        GameEvents::Handler(this, &AnchorButtonEnabler::Current_onButtonEnable);
    GameEvents::current->onButtonDisable +=
        GameEvents::Handler(this, &AnchorButtonEnabler::Current_onButtonDisable);
}

void AnchorButtonEnabler::Current_onButtonEnable() {
    if (Button* b = AnchorButton.MustGet()) b->interactable = true;
}

void AnchorButtonEnabler::Current_onButtonDisable() {
    if (Button* b = AnchorButton.MustGet()) b->interactable = false;
}

void AnchorButtonEnabler::AnchorButtonEnablerMethod() {
    Current_onButtonEnable();
}

bool AnchorButtonEnabler::Call(std::string_view op) {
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
