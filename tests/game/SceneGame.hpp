// SceneGame: what the scene fixtures share. The real game, headless and seeded, on a save folder of the
// test's own, with the trace captured in memory; PlayGame, MenuGame and FirstSceneGame differ only in how
// they bring their first scene up.
//
//     g.Get<Text>("Canvas/MainPanel/Title").text   // by path from a root's name, shown or hidden
//     g.Object("Ball").transform().position()
//     g.Press("PlayButton");                        // a tap on the middle of a widget
//
// A lookup that finds nothing fails the test on the caller's line, saying what it looked for, and ends the
// test there: a misspelt name is a failure with its message, never a crash of the whole test binary.
// AnyObject is the lookup for "is it there at all": it answers nullptr.
#pragma once

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"
#include "game/scenes/Scenes.hpp"
#include "tests/platform/TempFolder.hpp"
#include "tools/ObjectPath.hpp"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace tp::test {

/// Reports a fatal failure at `where` and ends the running test. gtest takes this exception as a
/// failure already reported, so the test stops without a second message.
[[noreturn]] inline void FailTestAt(const std::source_location& where, const std::string& message) {
    GTEST_FAIL_AT(where.file_name(), int(where.line())) << message;
    throw ::testing::AssertionException(::testing::TestPartResult(
        ::testing::TestPartResult::kFatalFailure, where.file_name(), int(where.line()), message.c_str()));
}

/// A type's name as written in the code, for messages.
template <class T>
std::string TypeName() {
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(T).name();
    std::free(plain);
    return name;
}

class SceneGame {
  public:
    using Where = std::source_location;

    SceneGame(const SceneGame&) = delete;
    SceneGame& operator=(const SceneGame&) = delete;

    DataContainer& data(Where where = Where::current()) const {
        if (!DataContainer::instance) FailTestAt(where, "no data store");
        return *DataContainer::instance.Get();
    }

    /// The first object of that path, shown or hidden, or nullptr. "Parent/Child" goes down by child names.
    GameObject* AnyObject(const std::string& path) const { return FindByPath(*engine, path); }
    GameObject& Object(const std::string& path, Where where = Where::current()) const {
        GameObject* o = AnyObject(path);
        if (!o) FailTestAt(where, "no object " + path);
        return *o;
    }
    template <class T>
    T& Get(const std::string& path, Where where = Where::current()) const {
        T* c = Object(path, where).template GetComponent<T>();
        if (!c) FailTestAt(where, path + " has no " + TypeName<T>());
        return *c;
    }
    /// Shown: there, and active with all its parents.
    bool Shown(const std::string& path) const {
        GameObject* o = AnyObject(path);
        return o && o->activeInHierarchy();
    }

    /// Where a widget is on the screen now.
    UiSystem::Rect ScreenRect(const std::string& path, Where where = Where::current()) {
        return engine->Module<UiSystem>().ScreenRect(Object(path, where));
    }
    /// A tap on the middle of a widget, as a finger gives it: down one frame, up the next. A widget with no
    /// area on the screen cannot be pressed, and fails the test.
    void Press(const std::string& path, Where where = Where::current()) { Press(Object(path, where), where); }
    void Press(GameObject& o, Where where = Where::current()) {
        UiSystem::Rect r = engine->Module<UiSystem>().ScreenRect(o);
        if (!(r.width() > 0 && r.height() > 0)) FailTestAt(where, o.name + " is not on screen");
        Vec2 at{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
        auto& in = engine->Module<Input>();
        in.Down(0, at);
        engine->Step();
        in.Up(0, at);
        engine->Step();
    }
    void Step(int frames = 1) { engine->Step(frames); }

    /// The live objects of that name.
    int CountOf(const std::string& name) const {
        int n = 0;
        engine->ForEachObject([&](GameObject& o) { n += o.name == name && !o.IsDestroyed(); });
        return n;
    }
    /// Trace lines of an event so far.
    static int Count(std::string_view event) { return int(Trace::Parsed(event).size()); }
    /// The names of the hub's raises so far, in order.
    static std::vector<std::string> Raises() {
        std::vector<std::string> out;
        for (auto& l : Trace::Parsed("raise")) out.push_back(l["name"]);
        return out;
    }
    /// How often the store wrote one record.
    static int Saves(std::string_view id) {
        int n = 0;
        for (auto& l : Trace::Parsed("save_written"))
            if (l["id"] == id) ++n;
        return n;
    }
    /// How often the log holds exactly that line.
    static int LogCount(std::string_view line) {
        int n = 0;
        for (auto& e : Log::Entries()) n += e.text == line;
        return n;
    }
    std::string File(const std::string& id) const { return dir.ReadFile(id); }
    bool HasFile(const std::string& id) const { return std::filesystem::exists(dir / id); }

    TempFolder dir;

  private:
    // Declared after `dir` and before `engine`: set up once the folder exists, undone after the engine
    // has gone, so nothing the engine writes on its way out lands in the folder of another test.
    struct Surroundings {
        Surroundings(const TempFolder& dir, const std::function<void(const TempFolder&)>& files)
            : oldFolder(SaveFileStore::Shared().Folder()) {
            SaveFileStore::Shared().SetFolder(dir.Path());
            if (files) files(dir);
            Trace::Capture();
        }
        ~Surroundings() {
            Trace::Close();
            SaveFileStore::Shared().SetFolder(oldFolder);
        }
        std::string oldFolder;
    } surroundings_;

  public:
    std::unique_ptr<Engine> engine;

  protected:
    /// `files` writes into the folder before anything reads it (a damaged save, a setting), untraced.
    explicit SceneGame(const std::function<void(const TempFolder&)>& files = {})
        : surroundings_(dir, files) {}
    ~SceneGame() { engine.reset(); }

    /// A fresh engine on the game's scenes, seeded.
    void Boot(EngineConfig config, std::uint64_t seed) {
        RegisterGameScenes();
        engine = std::make_unique<Engine>(config);
        SeedGame(seed);
    }
    /// The data store, made and started before any scene, as the menu scene would make it.
    DataContainer& StoreFirst() {
        EnsureDataContainer();
        engine->Step();
        return *DataContainer::instance.Get();
    }
    /// Loads a scene now and runs its first frame.
    void LoadScene(int buildIndex) {
        engine->LoadSceneNow(buildIndex);
        engine->Step();
    }
};

} // namespace tp::test
