// MenuGame: the real menu scene, headless, seeded, saving into a folder of its own.
//
//     MenuGame g([](DataContainer& d) { d.PearlAmount(1); });   // saved before the scene loads
//     g.Open("GalleryButton");
//     g.Press("GalleryScreen/Panel/Grid/Background2");
//
// With a setup the store is created first, given the test's values and saved (the screens re-read the
// save files when they open); then the menu scene is loaded, whose own store sees the first one and
// removes itself. Without a setup the scene starts a new player. Files written into `dir` before the
// scene loads (damaged saves) are what the store reads.
#pragma once

#include "engine/ads/AdNetwork.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/game/ObjectPath.hpp"
#include "tests/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tp::test {

class MenuGame {
  public:
    explicit MenuGame(std::function<void(DataContainer&)> setup = {},
                      std::function<void(const TempFolder&)> files = {}, EngineConfig config = {}) {
        SaveFileStore::Shared().SetFolder(dir.Path());
        if (files) files(dir);
        Trace::Capture();
        RegisterGameScenes();
        engine = std::make_unique<Engine>(config);
        SeedGame(11);
        if (setup) {
            EnsureDataContainer();
            engine->Step();
            DataContainer& d = *DataContainer::instance;
            setup(d);
            d.Save1ValuesChanged();
            d.Save2ValuesChanged();
            d.SaveSetting();
        }
        engine->LoadSceneNow(kMenuSceneIndex);
        engine->Step();
    }
    ~MenuGame() {
        engine.reset();
        Trace::Close();
        SaveFileStore::Shared().SetFolder(oldFolder);
    }

    DataContainer& data() const { return *DataContainer::instance; }

    /// An object by path from a root's name ("Parent/Child/..."), shown or hidden.
    GameObject* AnyObject(const std::string& path) const { return FindByPath(*engine, path); }
    GameObject& Object(const std::string& path) const {
        GameObject* o = AnyObject(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) const {
        GameObject* o = AnyObject(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) ADD_FAILURE() << path << " has no such component";
        return *c;
    }
    bool Shown(const std::string& path) const {
        GameObject* o = AnyObject(path);
        return o && o->activeInHierarchy();
    }
    UiSystem::Rect ScreenRect(const std::string& path) {
        return engine->Module<UiSystem>().ScreenRect(Object(path));
    }
    /// A tap on the middle of a widget (down one frame, up the next), as a finger gives it.
    void Press(const std::string& path) {
        UiSystem::Rect r = ScreenRect(path);
        ASSERT_GT(r.width(), 0) << path << " is not on screen";
        Vec2 at{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        auto& in = engine->Module<Input>();
        in.Down(0, at);
        engine->Step();
        in.Up(0, at);
        engine->Step();
    }
    /// Opens a screen from the main screen's row of buttons.
    void Open(const std::string& button) { Press("Canvas/MainPanel/ScreenButtons/" + button); }
    /// Goes back from a screen to the main screen.
    void Back(const std::string& screen) { Press("Canvas/" + screen + "/Panel/BackButton"); }

    static int Saves(std::string_view id) {
        int n = 0;
        for (auto& l : Trace::Parsed("save_written"))
            if (l["id"] == id) ++n;
        return n;
    }
    std::string File(const std::string& id) const { return dir.ReadFile(id); }

    TempFolder dir;
    std::string oldFolder = SaveFileStore::Shared().Folder();
    std::unique_ptr<Engine> engine;
};

} // namespace tp::test
