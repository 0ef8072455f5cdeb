// Engine: the world that runs scenes, frame by frame.
//
// One Engine is current at a time (Engine::Current()); behaviours reach it
// through the static helpers (Time, GameObject::Find, Instantiate, Input, ...).
// Tests create one, build a scene, step frames and read objects:
//
//     Engine engine({.screenWidth = 1080, .screenHeight = 1920});
//     SceneManager::Register(1, BuildPlayScene);
//     engine.LoadSceneNow(1);
//     engine.Step(60);                        // 60 frames of 1/60 s
//
// One frame (Frame(seconds)) runs the simulation's ticks that are due, then
// draws. The simulation advances in fixed ticks of fixedStepSeconds whatever
// the display's rate, so the same touches give the same game at 60, 90, 120
// or 144 frames a second; a frame at the tick rate runs exactly one tick.
// One tick, in this order, headless and in a window alike:
//   1. the clock advances by one tick
//   2. modules: OnInput (touches of this tick)
//   3. one physics step; its contact and trigger callbacks are delivered right
//      after it (OnFixedStep)
//   4. pending Starts, in creation order, then every Update, in creation order
//   5. routines that are due, in the order they were started
//   6. modules: OnLateFrame (animation, audio, trails)
//   7. timed destructions that are due, then every destruction of the tick
//   8. a pending scene change (LoadScene) takes effect; background loads are
//      built, and one whose activation is allowed becomes the active scene
// Then, once per frame, modules: OnRender. A frame that falls between two
// ticks is drawn that far between their states (drawFraction), so motion is
// smooth on displays faster than the tick rate.
//
// Paused (SetPaused): a tick runs only the modules' OnInput (so the interface's
// buttons still press) and the frame is still drawn; the tick is counted
// (Time::frameCount) but adds no game time. Physics, Starts, Updates,
// routines, animation, trails and timed destructions stand still. A change of
// the pause takes effect at the start of the next tick, so the tap that
// resumes is never seen by the game's own touch polling.
//
// Modules are the engine's subsystems (physics, input, drawing, audio,
// animation). Each is created on first use by Engine::Module<T>(), which
// components call when they are enabled.
#pragma once

#include "engine/object/Scene.hpp"
#include "engine/time/Routine.hpp"
#include "engine/time/Time.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class Engine;
class AsyncOperation;

class Module {
  public:
    virtual ~Module() = default;
    /// Lower runs first within a phase.
    virtual int Order() const { return 0; }
    virtual void OnInput() {}
    virtual void OnFixedStep(float seconds) {}
    virtual void OnLateFrame(float seconds) {}
    virtual void OnRender() {}
    /// Called once per object, before its components are told OnDestroy.
    virtual void OnObjectDestroyed(GameObject& obj) {}
    /// The screen (window or headless surface) changed size, in pixels.
    virtual void OnScreenResized(int width, int height) {}
    /// A scene's builder is about to run (at once or in the background).
    virtual void OnSceneBuilding(int buildIndex) {}
    /// A scene becomes the active one: the old one is gone, the new one's objects are about to awaken.
    virtual void OnSceneEntering(Scene& scene) {}
};

struct EngineConfig {
    int screenWidth = 1080;  ///< pixels
    int screenHeight = 1920; ///< pixels
    double fixedStepSeconds = 1.0 / 60.0;
    double maxFrameSeconds = 0.1; ///< longer frames are clamped, so a stall cannot explode the simulation
                                  ///< (at most this much game time, in ticks, per frame)
    bool headless = true;
    /// A windowed engine opens its sound output only when asked (AudioDevice::OpenOutput): the page does on
    /// the first touch.
    bool audioOnRequest = false;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineConfig& config() const { return config_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int width, int height);

    /// Runs one frame of `seconds`: the ticks due by then, and the drawing (see the order above).
    void Frame(double seconds);
    /// Where the frame being drawn sits between the last two ticks' states: 1 at the latest tick, 0.5
    /// halfway from the one before (a 120 Hz frame between two 60 Hz ticks).
    double drawFraction() const { return drawFraction_; }
    /// Runs `frames` frames of the fixed headless duration (config fixedStepSeconds).
    void Step(int frames = 1);
    /// Runs frames of `frameSeconds` (a display's rate: 1/120 for 120 Hz, 1/30 for 30 Hz) until `ticks`
    /// ticks have run, or until `stop` (asked before each tick) says so. It ends on that tick even inside a
    /// frame that holds several, so the same run ends on the same tick at every rate.
    void Step(int ticks, double frameSeconds, const std::function<bool()>& stop = nullptr);
    /// Ticks run per tick's worth of display time (1 to 4): a hurried stretch of play shows the same ticks
    /// in fewer frames. Not while paused.
    void SetSpeed(int ticksPerTick) { speed_ = std::clamp(ticksPerTick, 1, 4); }
    int speed() const { return speed_; }
    /// Runs frames of the fixed duration until `seconds` of game time have passed
    /// (while paused: as many frames as that would take).
    void RunFor(double seconds);

    /// Asks for the game to stand still (or go on) from the next frame.
    void SetPaused(bool paused) { pauseRequested_ = paused; }
    /// True while frames stand still; asked-for changes count from the next frame.
    bool paused() const { return paused_; }
    /// The state asked for: what paused() will be from the next frame.
    bool pauseRequested() const { return pauseRequested_; }

    /// Runs a component's Start now, between frames, instead of at the next tick (nothing if it has
    /// started, is disabled or is being destroyed).
    void StartNow(Component& c);

    // The scene registry (SceneManager::Register): one builder per build index, for every engine.
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder build);
    /// The builder registered for `buildIndex`, or nullptr.
    static const SceneBuilder* SceneBuilderOf(int buildIndex);
    /// The name registered for `buildIndex`, or "".
    static std::string SceneName(int buildIndex);

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    /// Replaces the active scene by a fresh build of `buildIndex`, now (between frames).
    void LoadSceneNow(int buildIndex);
    /// Asks for a scene change at the end of the current frame.
    void RequestSceneLoad(int buildIndex);
    /// Builds a scene's objects without awakening them (background loading).
    std::unique_ptr<Scene> BuildSceneDetached(int buildIndex);
    /// Makes a detached scene the active one: the old one is destroyed, the new
    /// one's objects awaken, and start before the next Update.
    void ActivateScene(std::unique_ptr<Scene> scene);
    void MoveToPersistent(GameObject& root);
    /// Background loading (SceneManager::LoadSceneAsync).
    std::shared_ptr<class AsyncOperation> LoadSceneAsync(int buildIndex);

    // Objects.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    /// Every live object, persistent scene first, then the active scene.
    template <class F>
    void ForEachObject(F&& f) const {
        for (Scene* s : {persistent_.get(), active_.get()})
            for (std::size_t i = 0; i < s->objects_.size(); ++i) f(*s->objects_[i]);
    }
    /// Every component of type T on an active object.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy() || o.IsDestroyed()) return;
            for (auto& c : o.components())
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType() const {
        auto v = FindObjectsOfType<T>();
        return v.empty() ? nullptr : v.front();
    }
    GameObject& Instantiate(const Template& tpl, Vec3 position, Vec3 eulerDeg);
    /// Places a template into a given scene (scene builders use this).
    GameObject& InstantiateIn(Scene& scene, const Template& tpl, Vec3 position, Vec3 eulerDeg);
    void Destroy(GameObject& obj, float seconds);
    std::size_t LiveObjectCount() const;

    // Modules.
    template <class M>
    M& Module() {
        if (auto* m = FindModule<M>()) return *m;
        auto owned = std::make_unique<M>(*this);
        M& ref = *owned;
        AddModule(TypeKey<M>(), std::move(owned));
        return ref;
    }
    template <class M>
    M* FindModule() const {
        for (auto& e : modules_)
            if (e.key == TypeKey<M>()) return static_cast<M*>(e.module.get());
        return nullptr;
    }

    // Routines (used through Behaviour).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(const Component& owner);
    std::size_t RunningRoutineCount() const;

    // Life cycle (used by GameObject and Component).
    void NotifyActivated(GameObject& obj);
    void NotifyDeactivated(GameObject& obj);
    void NotifyComponentAdded(Component& c);
    void NotifyEnabledChanged(Component& c);
    bool AwakeningDeferred() const { return deferAwake_ > 0; }

  private:
    template <class M>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    struct ModuleEntry {
        const void* key;
        std::unique_ptr<tp::Module> module;
    };
    struct RoutineSlot {
        Routine::Handle handle;
        ObjectId owner;
        GameObject* ownerObject;
        std::uint64_t serial;
        std::int64_t resumeAt;
        std::uint64_t suspendedFrame;
        bool running = false;
        bool dead = false;
    };
    struct TimedDestroy {
        ObjectId object;
        std::int64_t at;
    };
    /// Makes `engine` (or none) the current one, and its clock the one Time reads.
    static void MakeCurrent(Engine* engine);
    void AddModule(const void* key, std::unique_ptr<tp::Module> m);
    void AwakenNew(Scene& scene, std::size_t firstIndex);
    void Activate(GameObject& obj);
    void Deactivate(GameObject& obj);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c);
    void Tick();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void Resume(std::size_t slot);
    void FlushDestroyed();
    void DestroyNow(GameObject& obj);
    void DestroyScene(std::unique_ptr<Scene>& scene);

    EngineConfig config_;
    Engine* previous_ = nullptr;
    Clock clock_;
    std::int64_t fixedTicks_;
    std::int64_t accumulator_ = 0; ///< ticks of display time not yet simulated (<= 0 after a frame)
    int speed_ = 1;
    std::uint64_t tickLimit_ = ~std::uint64_t(0);     ///< Step's: no tick runs at or past this frame count
    const std::function<bool()>* tickStop_ = nullptr; ///< Step's: asked before each tick
    bool stopped_ = false;                            ///< tickStop_ said so
    double drawFraction_ = 1;
    int screenW_, screenH_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int pendingLoad_ = -1;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    /// Builds the pending loads; with `activate`, enters one whose activation is allowed.
    void ProgressAsyncLoads(bool activate = true);
    void AbandonAsyncLoads();
    int deferAwake_ = 0;
    std::vector<ObjectId> startQueue_;
    std::vector<RoutineSlot> routines_;
    std::uint64_t nextRoutineSerial_ = 1;
    std::vector<TimedDestroy> timedDestroys_;
    bool anyDestroyed_ = false;
    std::vector<ModuleEntry> modules_;
    bool inFrame_ = false;
    bool paused_ = false;
    bool pauseRequested_ = false;
    int hookDepth_ = 0; ///< life-cycle hooks running outside a frame: destruction waits until they return
    friend class HookScope;
};

} // namespace tp
