// HintsObject: the record saved as "HINTS" (which of the first game's hints the player has been shown).
// Same envelope and JSON rules as the other records. A folder from before this record has none: its player
// counts as taught once a game has been played (DataContainer::LoadHints).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tp {

struct HintsObject {
    static constexpr const char* kIdentifier = "HINTS";

    /// The aiming hint ("Drag to aim, lift to launch") has gone with the player's first launch.
    bool aimHintSeen = false;

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; a missing key keeps the initial value. nullopt (with `error`) when the
    /// text is not such a record.
    static std::optional<HintsObject> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
