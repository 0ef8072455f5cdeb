// FirstSceneGame: the real game from its first scene, headless, with the simulated ad network and a local
// clock that follows game time, saving into a folder of its own.
//
//     SimulatedAdNetwork::Settings ads;
//     ads.fillRate = 0;
//     FirstSceneGame g(ads);                  // the menu scene's first frame has run
//     g.Run(0.2);
//     g.Press("PlayButton");
//
// `Restart()` ends the program and starts it again on the same save files, the clock running on. Lookups
// and presses: SceneGame.
#pragma once

#include "engine/ads/SimulatedAdNetwork.hpp"
#include "engine/platform/DateTime.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/SettingObject.hpp"
#include "tests/game/SceneGame.hpp"

#include <cstdint>

namespace tp::test {

/// A network that never answers a load: no interstitial, banner or video is ever ready.
inline SimulatedAdNetwork::Settings SilentAds() {
    SimulatedAdNetwork::Settings s;
    s.answerLoads = false;
    return s;
}

class FirstSceneGame : public SceneGame {
  public:
    /// 12:00:00 UTC, 1 June 2026, at game time 0.
    static constexpr std::int64_t kStartTicks = 639'157'968'000'000'000;

    explicit FirstSceneGame(SimulatedAdNetwork::Settings ads = {}, bool showAds = true,
                            double frameSeconds = 1.0 / 60)
        : SceneGame([showAds](const TempFolder&) {
              if (showAds) return;
              SettingObject off;
              off.showAds = false;
              SaveFileStore::Shared().Save(SettingObject::kIdentifier, off.ToJson());
          }),
          adSettings(ads), frame(frameSeconds) {
        DateTime::SetClock([this] {
            double t = elapsedBefore + (engine ? engine->clock().Now() : 0);
            return DateTime::Reading{kStartTicks + std::int64_t(t * double(DateTime::kTicksPerSecond)), 0};
        });
        Log::Clear();
        Start();
    }
    ~FirstSceneGame() {
        engine.reset();
        AdNetwork::Set(nullptr);
        DateTime::UseSystemClock();
    }

    /// The program ends and starts again: a fresh engine and ad network, the same files, the clock running
    /// on.
    void Restart() {
        elapsedBefore += engine->clock().Now();
        engine.reset();
        Start();
    }

    SimulatedAdNetwork& ads() { return *network; }
    int scene() { return SceneManager::ActiveBuildIndex(); }

    /// As many whole frames as fit in `seconds` (never more).
    void Run(double seconds) {
        double end = engine->clock().Now() + seconds + 1e-9;
        while (engine->clock().Now() + frame <= end) engine->Frame(frame);
    }

    SimulatedAdNetwork::Settings adSettings;
    double frame;
    double elapsedBefore = 0;
    SimulatedAdNetwork* network = nullptr;

  private:
    void Start() {
        auto net = std::make_unique<SimulatedAdNetwork>(adSettings);
        network = net.get();
        AdNetwork::Set(std::move(net));
        // Frames of another length than a 60 Hz tick are ticks of that length: the game's time goes in
        // such uneven steps, as real frames do.
        EngineConfig config;
        config.fixedStepSeconds = frame;
        Boot(config, 7);
        LoadScene(0);
    }
};

} // namespace tp::test
