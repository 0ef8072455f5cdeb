// GameRecord: one game, from the play scene's start to its game over, as a shared link carries it.
//
// It holds what the simulation reads and nothing else: the random generators' states and the clock as
// the game began, the screen with its safe area and banner strip, the player's values the play scene
// reads (as values), the touches held at the start, and every event that reached the game, each at its
// tick; at the end the game's length, final score and game-over hash. docs/sharing.md gives the bytes.
//
//     std::vector<std::uint8_t> bytes = record.Encode();
//     GameRecord back;
//     if (!back.Decode(bytes, why)) ...   // why: "damaged: ...", "too long: ...", "recorded under ..."
#pragma once

#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/time/Time.hpp"
#include "game/core/GameMode.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tp {

class GameRecord {
  public:
    /// The first bytes of every payload; they never change (another layout gets another magic).
    static constexpr std::uint8_t kMagic[4] = {'T', 'p', 'G', 'm'};
    /// Payloads above this are refused before anything is read from them.
    static constexpr std::size_t kMaxPayloadBytes = std::size_t(1) << 20;
    /// Four hours at 60 ticks a second: longer than any game, far below what the counters hold.
    static constexpr std::uint32_t kMaxTicks = 4u * 3600u * 60u;
    /// The game time a game may begin at: a program that ran thirty days before it. Far beyond that,
    /// float seconds of game time lose whole frames and the shake's noise breaks down.
    static constexpr std::int64_t kMaxClockTicks = std::int64_t(30) * 86400 * kTicksPerSecond;
    /// Frames counted by then, paused ones included, at any display's rate (1000 a second is more).
    static constexpr std::uint64_t kMaxClockFrames = std::uint64_t(30) * 86400 * 1000;
    /// The largest screen a game is recorded at: an 8K display, either way up. The viewer draws at the
    /// recorded size, so this also bounds its memory.
    static constexpr int kMaxScreenSide = 7680;
    static constexpr std::int64_t kMaxScreenPixels = std::int64_t(7680) * 4320;
    /// The banner's strip, in interface reference pixels (1080 x 1920): never more than the height.
    static constexpr float kMaxBannerStrip = 1920;
    /// Background numbers and fireball levels and stars the player data can hold.
    static constexpr int kBackgrounds = 12, kFireBallLevels = 3, kFireBallStars = 4;
    /// Unlocked backgrounds listed, at most (the list may repeat a number, never this often).
    static constexpr std::size_t kMaxUnlockedListed = 1024;

    struct Screen {
        int width = 1080, height = 1920;                ///< pixels
        float left = 0, top = 0, right = 0, bottom = 0; ///< safe-area insets, pixels
        float bannerStrip = 0;                          ///< interface reference pixels
        bool operator==(const Screen&) const = default;
    };
    /// The player data store's values as the game began.
    struct Values {
        std::int32_t fireBallLvl = 0, fireBallStar = 0, fireBallAmount = 0, anchorAmount = 0;
        std::int32_t shellAmount = 0, pearlAmount = 0, lastScore = 0, highScore = 0, playedCounter = 0;
        std::int32_t selectedBackground = 1;
        std::vector<std::int32_t> backgroundUnlocked;
        bool music = true, sound = true, vibration = true, showAds = true, x2Score = false;
        bool operator==(const Values&) const = default;
        /// What the game began with that shapes its score: "fireball level 1, 2 fireballs, 0 anchors,
        /// double score off". A verified replay proves the touches from these, not that they were earned.
        std::string Stock() const;
    };
    struct Event {
        enum class Kind : std::uint8_t { Down, Move, Up, Cancel, Back, Hidden, Screen };
        std::uint32_t tick =
            0; ///< the game's tick whose input reads it (1: the first); 0: queued at the start
        Kind kind = Kind::Down;
        int finger = 0;
        float x = 0, y = 0; ///< screen pixels, origin lower-left
        Screen screen;      ///< Kind::Screen: the screen from this tick on
        bool operator==(const Event&) const = default;
    };
    struct HeldTouch {
        int finger = 0;
        TouchPhase phase = TouchPhase::Stationary;
        float x = 0, y = 0;
        bool operator==(const HeldTouch&) const = default;
    };

    std::uint32_t rulesVersion = 0;
    Random::State engineAtBuild, spawnerAtBuild; ///< as the play scene's builder ran
    Random::State engineAtStart, spawnerAtStart; ///< as its objects awoke
    std::int64_t clockNow = 0, clockDelta = 0;   ///< ticks of game time as its objects awoke
    std::uint64_t clockFrame = 0;
    Screen screen;
    float bannerHeight = 0; ///< what the advertisement network said a banner takes (0: none)
    Values values;
    std::vector<HeldTouch> held;
    std::vector<Event> events; ///< in the order they were queued
    std::uint32_t length = 0;  ///< ticks from the start to the game over
    std::int32_t score = 0;
    std::uint64_t hash = 0; ///< StateHash::OfGame at the game over
    /// A daily or challenge game's kind, day number and rows' seed, and for the answer to a challenge the
    /// answered game's payload (itself without an answer). Ordinary games write none of it, so their bytes
    /// are as they always were.
    GameMode mode;

    bool operator==(const GameRecord&) const = default;

    std::vector<std::uint8_t> Encode() const;
    /// The checksum the last eight bytes hold (little-endian), over every byte before them.
    static std::uint64_t Checksum(const std::uint8_t* data, std::size_t size);
    /// Reads a payload; on refusal returns false with `why`, a reason for the player.
    /// `rules` is the version this game plays (the payload's must equal it).
    bool Decode(const std::vector<std::uint8_t>& bytes, std::uint32_t rules, std::string& why);

    /// The spawner's state a game of `rowSeed` starts from.
    static Random::State RowsStart(std::uint64_t rowSeed);
    /// The standard stock a daily or challenge game starts from, as values.
    static bool StandardStock(const Values& v);

  private:
    static bool CheckMode(const GameRecord& g, std::uint32_t rules, std::string& why);
};

} // namespace tp
