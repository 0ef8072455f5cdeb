// StateHash: one number for the state of a running game, to catch a desync at once.
//
// Folds in, in a fixed order: the frame count, every live object but the ones marked ScreenOnly (name, tag,
// shown or hidden, world position to a thousandth of a unit), every bubble's
// number and flags, the game's score and shells, and the player data store's
// values (OfGame: one game's alone). Floats are rounded to integers before hashing, and the hash itself is
// FNV-1a over little-endian bytes, so a build from any compiler (or the web)
// that runs the same simulation prints the same hash.
//
//     std::uint64_t h = StateHash::Of(engine);
//     std::printf("hash %s\n", StateHash::Hex(h).c_str());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tp {

class Engine;

class StateHash {
  public:
    static std::uint64_t Of(const Engine& engine);
    /// The same over one game alone: the ticks since `startFrame` (the frame the play scene was entered
    /// in), the active scene's objects and the store's values, so a replay that began in a fresh engine
    /// compares equal with the run it was recorded in (whatever else that run had kept across scenes).
    static std::uint64_t OfGame(Engine& engine, std::uint64_t startFrame);
    /// Sixteen lower-case hex digits.
    static std::string Hex(std::uint64_t hash);

    void Add(std::int64_t v);
    void Add(std::string_view s);
    /// World units, kept to a thousandth.
    void AddUnits(float v);
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 14695981039346656037ull;
};

} // namespace tp
