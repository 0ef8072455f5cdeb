// SaveObject2: the record saved as "SAVE2" (scores and games played).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

struct SaveObject2 {
    static constexpr const char* kIdentifier = "SAVE2";

    std::int32_t playerLastScore = 0;
    std::int32_t playerHighScore = 0;
    std::int32_t playerPlayedCounter = 0;

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; missing keys keep the initial values. nullopt (with `error`) when the
    /// text is not such a record.
    static std::optional<SaveObject2> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
