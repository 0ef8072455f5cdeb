// SaveObject1: the record saved as "SAVE1" (power-ups, currencies, unlocked backgrounds).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

struct SaveObject1 {
    static constexpr const char* kIdentifier = "SAVE1";

    std::int32_t fireBallLVL = 0;
    std::int32_t fireBallStar = 0;
    std::int32_t fireBallAmount = 0;
    std::int32_t anchorAmount = 0;
    std::int32_t shellAmount = 0;
    std::int32_t pearlAmount = 0;
    /// A new record has no list; empty stands for that.
    std::vector<std::int32_t> backgroundUnlocked;

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; missing keys keep the initial values. nullopt (with `error`) when the
    /// text is not such a record.
    static std::optional<SaveObject1> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
