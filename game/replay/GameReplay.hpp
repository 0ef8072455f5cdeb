// GameReplay: plays a recorded game (GameRecord) again, alone, in a fresh engine, and judges it.
//
// The engine must be new (nothing loaded) and made at the record's screen size; the saves' folder should
// be a scratch one (ReplaySaves). Begin() puts everything the game read where it stood as the game began
// (player values, screen, safe area, banner strip, random generators, clock, held touches) and enters the
// play scene; from then each tick gets the events recorded for it. At the game over the replay's score and
// hash are compared with the record's.
//
//     Engine engine({.screenWidth = rec.screen.width, .screenHeight = rec.screen.height});
//     GameReplay replay(engine, rec);
//     replay.Begin();
//     while (!replay.Finished()) engine.Step(1);
//     replay.verified() ...  replay.reason()
#pragma once

#include "game/share/GameRecord.hpp"

#include <cstdint>
#include <string>

namespace tp {

class Engine;

class GameReplay {
  public:
    GameReplay(Engine& engine, GameRecord record);
    ~GameReplay();
    GameReplay(const GameReplay&) = delete;
    GameReplay& operator=(const GameReplay&) = delete;

    /// Sets the game's start up and enters the play scene (between frames, before the first).
    void Begin();
    /// The game over came, or it is this long past the recorded one (the replay went another way).
    bool Finished() const;
    bool ended() const { return ended_; }
    /// Ticks played since the start.
    std::uint32_t Tick() const;
    int score() const { return score_; }
    std::uint64_t hash() const { return hash_; }
    bool verified() const { return ended_ && score_ == record_.score && hash_ == record_.hash; }
    /// Why it is not verified ("" when it is).
    std::string reason() const;
    const GameRecord& record() const { return record_; }

    /// Ticks past the recorded game over after which a replay that has not ended gives up.
    static constexpr std::uint32_t kGrace = 600;

  private:
    Engine& engine_;
    GameRecord record_;
    std::uint64_t startFrame_ = 0;
    bool ended_ = false;
    int score_ = 0;
    std::uint64_t hash_ = 0;
    int endedId_ = 0;
    bool begun_ = false; ///< the recorded banner's network is installed
};

} // namespace tp
