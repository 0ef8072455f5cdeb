// FirstSceneGame: the real game from its first scene, headless, with the simulated ad network and a local
// clock that follows game time, saving into a folder of its own.
//
//     SimulatedAdNetwork::Settings ads;
//     ads.fillRate = 0;
//     FirstSceneGame g(ads);                  // the menu scene's first frame has run
//     g.Run(0.2);
//     g.Press("PlayButton");
//
// `Restart()` ends the program and starts it again on the same save files, the clock running on.
#pragma once

#include "engine/ads/SimulatedAdNetwork.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/DateTime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/SettingObject.hpp"
#include "game/core/Trace.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tp::test {

/// A network that never answers a load: no interstitial, banner or video is ever ready.
inline SimulatedAdNetwork::Settings SilentAds() {
    SimulatedAdNetwork::Settings s;
    s.answerLoads = false;
    return s;
}

class FirstSceneGame {
  public:
    /// 12:00:00 UTC, 1 June 2026, at game time 0.
    static constexpr std::int64_t kStartTicks = 639'157'968'000'000'000;

    explicit FirstSceneGame(SimulatedAdNetwork::Settings ads = {}, bool showAds = true,
                            double frameSeconds = 1.0 / 60)
        : adSettings(ads), frame(frameSeconds) {
        SaveFileStore::Shared().SetFolder(dir.Path());
        if (!showAds) {
            SettingObject off;
            off.showAds = false;
            SaveFileStore::Shared().Save(SettingObject::kIdentifier, off.ToJson());
        }
        DateTime::SetClock([this] {
            double t = elapsedBefore + (engine ? engine->clock().Now() : 0);
            return DateTime::Reading{kStartTicks + std::int64_t(t * double(DateTime::kTicksPerSecond)), 0};
        });
        Trace::Capture();
        Log::Clear();
        Boot();
    }
    ~FirstSceneGame() {
        engine.reset();
        AdNetwork::Set(nullptr);
        DateTime::UseSystemClock();
        Trace::Close();
        SaveFileStore::Shared().SetFolder(oldFolder);
    }

    /// The program ends and starts again: a fresh engine and ad network, the same files, the clock running
    /// on.
    void Restart() {
        elapsedBefore += engine->clock().Now();
        engine.reset();
        Boot();
    }

    SimulatedAdNetwork& ads() { return *network; }
    DataContainer& data() { return *DataContainer::instance; }
    int scene() { return SceneManager::ActiveBuildIndex(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(frame);
    }
    /// As many whole frames as fit in `seconds` (never more).
    void Run(double seconds) {
        double end = engine->clock().Now() + seconds + 1e-9;
        while (engine->clock().Now() + frame <= end) engine->Frame(frame);
    }

    /// The first object of that name, shown or hidden.
    GameObject* Any(const std::string& name) {
        GameObject* found = nullptr;
        engine->ForEachObject([&](GameObject& o) {
            if (!found && o.name == name && !o.IsDestroyed()) found = &o;
        });
        return found;
    }
    template <class T>
    T& Get(const std::string& name) {
        GameObject* o = Any(name);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) ADD_FAILURE() << name << " has no such component";
        return *c;
    }
    int CountOf(const std::string& name) {
        int n = 0;
        engine->ForEachObject([&](GameObject& o) { n += o.name == name && !o.IsDestroyed(); });
        return n;
    }
    /// A tap on the middle of a widget through the interface (down one frame, up the next).
    void Press(const std::string& name) { Press(Any(name), name); }
    void Press(GameObject* o, const std::string& name = "") {
        ASSERT_TRUE(o) << "no object " << name;
        UiSystem::Rect r = engine->Module<UiSystem>().ScreenRect(*o);
        Vec2 at{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        auto& in = engine->Module<Input>();
        in.Down(0, at);
        Step();
        in.Up(0, at);
        Step();
    }
    int LogCount(std::string_view line) {
        int n = 0;
        for (auto& e : Log::Entries()) n += e.text == line;
        return n;
    }

    SimulatedAdNetwork::Settings adSettings;
    double frame;
    TempFolder dir;
    std::string oldFolder = SaveFileStore::Shared().Folder();
    double elapsedBefore = 0;
    SimulatedAdNetwork* network = nullptr;
    std::unique_ptr<Engine> engine;

  private:
    void Boot() {
        auto net = std::make_unique<SimulatedAdNetwork>(adSettings);
        network = net.get();
        AdNetwork::Set(std::move(net));
        RegisterGameScenes();
        // Frames of another length than a 60 Hz tick are ticks of that length: the game's time goes in
        // such uneven steps, as real frames do.
        EngineConfig config;
        config.fixedStepSeconds = frame;
        engine = std::make_unique<Engine>(config);
        SeedGame(7);
        engine->LoadSceneNow(0);
        Step();
    }
};

} // namespace tp::test
