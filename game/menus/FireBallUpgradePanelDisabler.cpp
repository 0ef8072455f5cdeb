#include "game/menus/FireBallUpgradePanelDisabler.hpp"

#include "engine/object/GameObject.hpp"

namespace tp {

void FireBallUpgradePanelDisabler::ParentSetActiveFalse() {
    if (auto* p = _1.Get()) p->SetActive(false);
}

bool FireBallUpgradePanelDisabler::Call(std::string_view op) {
    if (op != "ParentSetActiveFalse") return false;
    ParentSetActiveFalse();
    return true;
}

} // namespace tp
