#include "game/core/SaveNotice.hpp"

#include "engine/object/Engine.hpp"
#include "engine/ui/UiSystem.hpp"

namespace tp {

// Three dots where the page has an ellipsis: the game's text face has no glyph for it.
const std::string SaveNotice::text = "Progress can't be saved right now. Trying again...";

SaveNotice::SaveNotice(Engine& engine, SaveFileStore& store, SaveFileStore::StatusListener also)
    : store_(store), also_(std::move(also)) {
    UiSystem& ui = engine.Module<UiSystem>();
    ui.SetNotice(store.SavingFails() ? text : std::string());
    store.SetStatusListener([&ui, also = also_](bool failing, const std::string& why) {
        if (also) also(failing, why);
        ui.SetNotice(failing ? text : std::string());
    });
}

SaveNotice::~SaveNotice() {
    store_.SetStatusListener(also_);
}

} // namespace tp
