#include "game/menus/BackGroundsPanelDisabler.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace tp {

void BackGroundsPanelDisabler::OpenedBackground() {
    if (auto* c = cost.MustGet()) c->SetActive(false);
    if (auto* i = image.MustGet()) {
        i->color = {255, 255, 255, 1};
        i->sprite = sprite;
    }
    gameObject().SetActive(false);
}

bool BackGroundsPanelDisabler::Call(std::string_view op) {
    if (op != "OpenedBackground") return false;
    OpenedBackground();
    return true;
}

} // namespace tp
