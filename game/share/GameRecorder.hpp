// GameRecorder: records every game of the running program, from the play scene's start to its game over,
// as a GameRecord: what a shared link carries.
//
// Installed on every engine that plays (window, web, headless); it costs a few bytes per touch. At the game
// over it encodes the game (LastPayload(), which the Share button reads) and, natively, stores its link in
// the saves' folder (a tool run's scratch folder keeps it to itself), for `tidepop --share-link`.
//
//     GameRecorder& rec = engine.Module<GameRecorder>();
//     ... play ...
//     const std::vector<std::uint8_t>& payload = rec.LastPayload();   // empty until a game has ended
#pragma once

#include "engine/object/Engine.hpp"
#include "game/share/GameRecord.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tp {

class GameManager;

class GameRecorder : public Module {
  public:
    explicit GameRecorder(Engine& engine);
    ~GameRecorder() override;
    /// After the feeders of scripted touches, just before Input reads its queue: an event queued after
    /// this belongs to the next tick.
    int Order() const override { return -101; }
    void OnInput() override;
    void OnSceneBuilding(int buildIndex) override;
    void OnSceneEntering(Scene& scene) override;

    /// The last finished game's payload; empty until one has ended.
    const std::vector<std::uint8_t>& LastPayload() const { return lastPayload_; }
    int LastScore() const { return lastScore_; }
    /// The game being recorded, if one is under way.
    bool Recording() const { return game_.has_value(); }
    /// The frame the game being recorded began in (its tick 0).
    std::uint64_t StartFrame() const { return startFrame_; }
    /// Called with each finished game's record (tests, the replay's own checks).
    std::function<void(const GameRecord&)> onGameRecorded;
    /// Store each finished game's link in the saves' folder (natively; off for replays).
    bool storeLink = true;
    /// The site links point to (natively; --site).
    std::string site;

  private:
    GameRecord::Screen ScreenNow() const;
    void Queued(const Input::Event& e);
    void Ended(GameManager& gm);
    /// The play scene starts in GameMode::Next(): a daily or challenge game seeds the rows and takes the
    /// standard stock; another scene ends that.
    void StartMode(bool play);

    Engine& engine_;
    std::optional<GameRecord> game_;
    std::uint64_t startFrame_ = 0;
    std::uint64_t seenFrame_ = 0; ///< the last tick whose input this module saw before Input read it
    GameRecord::Screen screen_;   ///< as last recorded
    Random::State engineAtBuild_, spawnerAtBuild_;
    bool built_ = false;
    std::vector<std::uint8_t> lastPayload_;
    int lastScore_ = 0;
    int endedId_ = 0;
};

} // namespace tp
