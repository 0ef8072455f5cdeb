#include "game/menus/PanelSetActiveFalser.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

void PanelSetActiveFalser::PanelTurnOff() {
    if (auto* a = GetComponent<Animator>()) a->SetTrigger("Idle");
    if (GameObject* panel = gameObject().parent()) panel->SetActive(false);
}

bool PanelSetActiveFalser::Call(std::string_view op) {
    if (op != "PanelTurnOff") return false;
    PanelTurnOff();
    return true;
}

} // namespace tp
