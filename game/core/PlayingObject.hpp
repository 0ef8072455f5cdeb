// PlayingObject: the record saved as "PLAYING", the game in progress.
//
// A game's shells and score reach SAVE1 and SAVE2 only when it ends, so the game keeps this small record at
// every round's end: a game cut short (a closed tab, kill -9, a power cut) is credited from it at the next
// start. It says how many of the game's shells SAVE1 already holds, so nothing counts twice. While a credit
// is being written (this record, then SAVE1 and SAVE2, then this record again) it also says which shell
// count SAVE1 moves from and to: a start that finds SAVE1 still at the first finishes the credit. Same
// envelope and JSON rules as the other records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

struct PlayingObject {
    static constexpr const char* kIdentifier = "PLAYING";

    std::int32_t score = 0;    ///< the game's score when written
    std::int32_t shell = 0;    ///< the game's shells when written
    std::int32_t credited = 0; ///< of those, the shells already added to SAVE1's shellAmount
    bool ended = false;        ///< nothing more is owed: the game over stored it, or a later start did
    bool crediting = false;    ///< SAVE1's shellAmount is being moved from shellsBefore to shellsAfter
    std::int32_t shellsBefore = 0;
    std::int32_t shellsAfter = 0;

    /// True when a start still has something to store from this record.
    bool Owed() const { return crediting || !ended; }

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; missing keys keep the initial values. nullopt (with `error`) when the
    /// text is not such a record.
    static std::optional<PlayingObject> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
