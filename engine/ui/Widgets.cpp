#include "engine/ui/Widgets.hpp"

namespace tp {

void Button::Press() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Handlers may change the list (a panel closing itself): walk a copy.
    auto handlers = onClick;
    for (auto& h : handlers)
        if (h) h();
}

} // namespace tp
