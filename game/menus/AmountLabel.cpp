#include "game/menus/AmountLabel.hpp"

#include "engine/object/GameObject.hpp"

#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"

#include <string>

namespace tp {

void AmountLabel::Update() {
    auto* data = DataContainer::instance.Get();
    auto* text = GetComponent<Text>();
    if (!data || !text) return;
    text->text = std::to_string(amount == Amount::Pearls ? data->PearlAmount() : data->ShellAmount());
}

} // namespace tp
