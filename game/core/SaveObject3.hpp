// SaveObject3: the record saved as "SAVE3" (the chosen play-field background), so the gallery's choice
// outlives a restart. Same envelope and JSON rules as the other records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

struct SaveObject3 {
    static constexpr const char* kIdentifier = "SAVE3";

    std::int32_t selectedBackground = 1;

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; a missing key keeps the initial value. nullopt (with `error`) when the
    /// text is not such a record or names no background (1 to 12).
    static std::optional<SaveObject3> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
