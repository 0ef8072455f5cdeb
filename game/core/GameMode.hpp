// GameMode: what kind of game the play scene plays, and from which seed.
//
// An ordinary game is the player's own: their stock, rows from the run's random stream. A daily game
// (the same for everyone on a UTC day) and a challenge (the game of a link, played again) play from the
// standard stock (fireball level 1, no stars, fireballs or anchors, no double score) and rows from their
// seed, so that their results compare.
//
//     GameMode::Next() = GameMode::Daily(DailyNumberToday().value());   // the menu's Daily entry
//     ... the play scene starts ...
//     if (GameMode::Current().kind == GameMode::Kind::Daily) ...
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tp {

struct GameMode {
    enum class Kind : std::uint8_t { Ordinary, Daily, Challenge };
    Kind kind = Kind::Ordinary;
    std::uint32_t day = 0;     ///< the daily game's number (1: 2027-01-01 UTC); 0: none
    std::uint64_t rowSeed = 0; ///< the bubble spawner's seed at the play scene's start
    /// The payload of the game this one answers (a challenge); empty otherwise.
    std::vector<std::uint8_t> answered;
    bool Standard() const { return kind != Kind::Ordinary; } ///< plays from the standard stock
    /// The mode the next play scene starts in; set by the menu's Daily entry, a challenge, --daily;
    /// back to Ordinary when that game ends (Play again keeps it: same seed, practice if daily).
    static GameMode& Next();
    /// The mode of the game in play (what the play scene started with).
    static const GameMode& Current();
    /// The play scene's start: Next becomes Current.
    static void Begin();
    /// Day `day`'s daily game.
    static GameMode Daily(std::uint32_t day);
};

/// nullopt before 2027-01-01 or past day 36500.
std::optional<std::uint32_t> DailyNumber(int year, int month, int day);
/// From the system's UTC date (engine/platform/DateTime).
std::optional<std::uint32_t> DailyNumberToday();
/// A fixed mix of the number: the same everywhere.
std::uint64_t DailySeed(std::uint32_t day);

} // namespace tp
