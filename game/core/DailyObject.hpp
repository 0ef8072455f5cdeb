// DailyObject: the record saved as "DAILY", the player's result in the daily game: which day's game it
// is, its score and the link of that game. Same envelope and JSON rules as the other records. Only the
// day's first game is scored: a later daily game of the same day is practice and leaves it as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/GameMode.hpp"

namespace tp {

struct DailyObject {
    static constexpr const char* kIdentifier = "DAILY";
    static constexpr std::int32_t kLastDay = std::int32_t(kMaxDailyNumber);
    /// Longer than any link the game makes: a record holding more is not one of ours.
    static constexpr std::size_t kLinkLimit = 16384;

    std::int32_t day = 0;   ///< 0: no daily game scored yet
    std::int32_t score = 0; ///< that game's score
    std::string link;       ///< that game's link; empty until the recorder has made it

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; a missing key keeps the initial value. nullopt (with `error`) when the
    /// text is not such a record: a day outside 0 to kLastDay, a negative score, a link that is no text or
    /// longer than kLinkLimit.
    static std::optional<DailyObject> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
