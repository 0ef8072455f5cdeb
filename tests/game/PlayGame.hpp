// PlayGame: the real play scene, headless, seeded, saving into a folder of its own.
//
//     PlayGame g([](DataContainer& d) { d.AnchorAmount(1); });   // the store before the scene starts
//     g.Press("AnchorButton");
//     g.engine->Step(10);
//
// The data store normally comes with the menu scene; here it is created first,
// started, given the test's values, and then the play scene is loaded and its
// first frame run. The trace is captured in memory.
#pragma once

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/PowerUpReadyWatcher.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/game/ObjectPath.hpp"
#include "tests/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tp::test {

class PlayGame {
  public:
    explicit PlayGame(std::function<void(DataContainer&)> setup = {}, EngineConfig config = {},
                      std::uint64_t seed = 7, bool untilReady = true) {
        SaveFileStore::Shared().SetFolder(dir.Path());
        Trace::Capture();
        RegisterGameScenes();
        engine = std::make_unique<Engine>(config);
        SeedGame(seed);
        EnsureDataContainer();
        engine->Step();
        if (setup) setup(*DataContainer::instance);
        engine->LoadSceneNow(1);
        engine->Step();
        // as a player finds it: the first row has risen, the ball and the power-up buttons are ready
        for (int i = 0; untilReady && i < 120 && !Ready(); ++i) engine->Step();
    }
    ~PlayGame() {
        engine.reset();
        Trace::Close();
        SaveFileStore::Shared().SetFolder(oldFolder);
    }

    DataContainer& data() const { return *DataContainer::instance; }
    /// The ball takes touches and the power-up buttons are back (false in an anchor round).
    bool Ready() const {
        for (auto* w : engine->FindObjectsOfType<PowerUpReadyWatcher>())
            if (w->waiting) return false;
        GameObject* ball = engine->Find("Ball");
        auto* c = ball ? ball->GetComponent<BallControler>() : nullptr;
        return c && c->touchAllowed;
    }
    GameObject& Object(const std::string& name) const {
        GameObject* o = engine->Find(name);
        if (!o) ADD_FAILURE() << "no active object " << name;
        return *o;
    }
    /// The first object of that name, shown or hidden; "Parent/Child" goes down by child names.
    GameObject* AnyObject(const std::string& path) const { return FindByPath(*engine, path); }
    template <class T>
    T& Get(const std::string& name) const {
        GameObject* o = AnyObject(name);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) ADD_FAILURE() << name << " has no such component";
        return *c;
    }
    /// Where a widget is on the screen now.
    UiSystem::Rect ScreenRect(const std::string& name) {
        return engine->Module<UiSystem>().ScreenRect(*AnyObject(name));
    }
    /// A tap on the middle of a widget (down one frame, up the next): a button there is pressed.
    void Press(const std::string& name) {
        UiSystem::Rect r = ScreenRect(name);
        Vec2 at{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        auto& in = engine->Module<Input>();
        in.Down(0, at);
        engine->Step();
        in.Up(0, at);
        engine->Step();
    }
    /// A tap at a world point: down on one frame, up on the next.
    void TapWorld(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        auto& in = engine->Module<Input>();
        in.Down(0, {s.x, s.y});
        engine->Step();
        in.Up(0, {s.x, s.y});
        engine->Step();
    }
    /// The names of the hub's raises so far, in order.
    static std::vector<std::string> Raises() {
        std::vector<std::string> out;
        for (auto& l : Trace::Parsed("raise")) out.push_back(l["name"]);
        return out;
    }
    static int Count(std::string_view event) { return int(Trace::Parsed(event).size()); }
    std::string File(const std::string& id) const { return dir.ReadFile(id); }
    bool HasFile(const std::string& id) const { return std::filesystem::exists(dir / id); }

    TempFolder dir;
    std::string oldFolder = SaveFileStore::Shared().Folder();
    std::unique_ptr<Engine> engine;
};

} // namespace tp::test
