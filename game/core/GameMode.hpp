// GameMode: which kind of game the play scene runs: an ordinary one, the daily game, or a challenge.
//
// A daily or challenge game plays rows drawn from its seed alone (the spawner's stream, nothing else draws
// from it) and from the standard stock, so that two results of the same seed compare:
//
//     GameMode& next = GameMode::Next();          // the menu's Daily entry, a challenge, --daily
//     next.kind = GameMode::Kind::Daily;
//     next.day = *DailyNumber(2027, 3, 14);
//     next.rowSeed = DailySeed(next.day);
//     // ... the play scene starts: GameMode::Begin() copies Next() into Current()
//     if (GameMode::Current().Standard()) { /* fireball level 1, no fireballs, anchors, double score */ }
//
// The standard stock: fireball level 1, 0 fireball stars, 0 fireballs, 0 anchors, double score off;
// everything else (background, settings, shells, pearls) is the player's own. The play scene reads the
// stock from the mode and never writes it into the player's values; shells are earned and kept as in
// any game.
//
// Day numbers: 1 is 2027-01-01 (UTC), one a calendar day, up to kMaxDailyNumber. The seed of a day is a
// fixed mix of its number (docs/sharing.md gives it), the same on every device. Main thread only.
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
    /// The play scene's start: Current() becomes a copy of Next().
    static void Begin();
    /// Both back to Ordinary (a game's end without Play again, tests).
    static void Reset();

    friend bool operator==(const GameMode&, const GameMode&) = default;
};

/// The last day number (day 36500 is 2126-12-07).
inline constexpr std::uint32_t kMaxDailyNumber = 36500;

/// The daily game's number of a UTC calendar date; nullopt for a date that does not exist, before
/// 2027-01-01 or past day kMaxDailyNumber.
std::optional<std::uint32_t> DailyNumber(int year, int month, int day);
/// The number of today's daily game from the system's UTC date; 0 when the clock is outside the range.
std::uint32_t DailyNumberToday();
/// The rows' seed of a day's game: a fixed mix of its number, the same everywhere.
std::uint64_t DailySeed(std::uint32_t day);

} // namespace tp
