#include "engine/object/Engine.hpp"

#include "engine/object/AsyncOperation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace tp {
namespace {
Engine* g_current = nullptr;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};
std::map<int, SceneEntry>& sceneRegistry() {
    static std::map<int, SceneEntry> r;
    return r;
}
} // namespace

// ---- the scene registry ----------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
    sceneRegistry()[buildIndex] = {std::move(name), std::move(build)};
}
const SceneBuilder* Engine::SceneBuilderOf(int buildIndex) {
    auto it = sceneRegistry().find(buildIndex);
    return it == sceneRegistry().end() ? nullptr : &it->second.build;
}
std::string Engine::SceneName(int buildIndex) {
    auto it = sceneRegistry().find(buildIndex);
    return it == sceneRegistry().end() ? std::string() : it->second.name;
}

// ---- Engine ----------------------------------------------------------------

Engine::Engine(EngineConfig config)
    : config_(config), previous_(g_current), fixedTicks_(SecondsToTicks(config.fixedStepSeconds)),
      screenW_(config.screenWidth), screenH_(config.screenHeight) {
    if (fixedTicks_ <= 0) fixedTicks_ = SecondsToTicks(1.0 / 60.0);
    MakeCurrent(this);
    persistent_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    active_ = std::make_unique<Scene>(-1, "Empty");
}

Engine::~Engine() {
    MakeCurrent(this);
    AbandonAsyncLoads();
    DestroyScene(active_);
    DestroyScene(persistent_);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    modules_.clear();
    MakeCurrent(previous_);
}

void Engine::MakeCurrent(Engine* engine) {
    g_current = engine;
    // Time reads the clock without knowing the engine.
    if (engine)
        Time::Install(&engine->clock_, &engine->config_.fixedStepSeconds);
    else
        Time::Install(nullptr, nullptr);
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fprintf(stderr, "no engine is running\n");
        std::abort();
    }
    return *g_current;
}
Engine* Engine::TryCurrent() {
    return g_current;
}

void Engine::SetScreenSize(int width, int height) {
    if (width == screenW_ && height == screenH_) return;
    screenW_ = width;
    screenH_ = height;
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnScreenResized(width, height);
}

void Engine::AddModule(const void* key, std::unique_ptr<tp::Module> m) {
    int order = m->Order();
    auto it = std::find_if(modules_.begin(), modules_.end(),
                           [&](const ModuleEntry& e) { return e.module->Order() > order; });
    modules_.insert(it, ModuleEntry{key, std::move(m)});
}

void Engine::Frame(double seconds) {
    double dt = std::clamp(seconds, 0.0, config_.maxFrameSeconds);
    // A display's frame a little off its refresh period (vsync jitter) counts as exactly that period, so
    // a steady 60 Hz display gets one tick every frame instead of an odd 0 or 2.
    for (double hz : {30.0, 60.0, 90.0, 120.0, 144.0, 240.0})
        if (std::abs(dt * hz - 1) < 0.01) dt = 1 / hz;
    accumulator_ += SecondsToTicks(dt);
    // Ticks run until the simulation has reached the frame's time (or just passed it), so at the tick
    // rate every frame shows the tick it ran, as without interpolation.
    std::int64_t cost = fixedTicks_;
    while (accumulator_ > 0) {
        if (clock_.Frame() >= tickLimit_ || (tickStop_ && (stopped_ = (*tickStop_)()))) {
            accumulator_ = 0; // the run ends on this tick: the rest of the frame is not owed
            break;
        }
        // Hurried, a tick takes only a share of the display's time, so more of them fit in a frame.
        cost = fixedTicks_ / (pauseRequested_ ? 1 : speed_);
        Tick();
        accumulator_ -= cost;
    }
    drawFraction_ = 1 + double(accumulator_) / double(cost);
    inFrame_ = true;
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnRender();
    inFrame_ = false;
}

void Engine::Tick() {
    inFrame_ = true;
    paused_ = pauseRequested_;
    if (paused_) {
        clock_.Advance(0); // ticks go on being counted (recorded input keeps its frames); time does not
        for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnInput();
        inFrame_ = false;
        return;
    }
    clock_.Advance(fixedTicks_);

    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnInput();

    float fixed = float(config_.fixedStepSeconds);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnFixedStep(fixed);

    RunStarts();
    RunUpdates();
    RunRoutines();

    float delta = clock_.Delta();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnLateFrame(delta);

    std::int64_t now = clock_.NowTicks();
    // Most ticks nothing is due: no partition (which takes a buffer each time) and no list.
    if (std::any_of(timedDestroys_.begin(), timedDestroys_.end(),
                    [&](const TimedDestroy& t) { return t.at <= now; })) {
        std::vector<TimedDestroy> due;
        auto split = std::stable_partition(timedDestroys_.begin(), timedDestroys_.end(),
                                           [&](const TimedDestroy& t) { return t.at > now; });
        due.assign(split, timedDestroys_.end());
        timedDestroys_.erase(split, timedDestroys_.end());
        for (auto& t : due)
            if (auto* o = static_cast<GameObject*>(Object::Resolve(t.object))) Destroy(*o, 0);
    }
    FlushDestroyed();

    if (pendingLoad_ >= 0) {
        int idx = std::exchange(pendingLoad_, -1);
        LoadSceneNow(idx);
    }
    ProgressAsyncLoads();
    inFrame_ = false;
}

void Engine::Step(int frames) {
    for (int i = 0; i < frames; ++i) Frame(config_.fixedStepSeconds);
}

void Engine::Step(int ticks, double frameSeconds, const std::function<bool()>& stop) {
    if (!(frameSeconds > 0)) frameSeconds = config_.fixedStepSeconds;
    tickLimit_ = clock_.Frame() + std::uint64_t(std::max(ticks, 0));
    tickStop_ = stop ? &stop : nullptr;
    stopped_ = false;
    while (clock_.Frame() < tickLimit_ && !stopped_) Frame(frameSeconds);
    tickLimit_ = ~std::uint64_t(0), tickStop_ = nullptr, stopped_ = false;
}

void Engine::RunFor(double seconds) {
    // Counted down by the time each frame adds, or by a whole step for a paused one, so a pause cannot hang
    // it.
    for (std::int64_t left = SecondsToTicks(seconds); left > 0;) {
        std::int64_t before = clock_.NowTicks();
        Frame(config_.fixedStepSeconds);
        std::int64_t added = clock_.NowTicks() - before;
        left -= added > 0 ? added : fixedTicks_;
    }
}

// ---- scenes ----------------------------------------------------------------

void Engine::LoadSceneNow(int buildIndex) {
    const SceneBuilder* build = SceneBuilderOf(buildIndex);
    if (!build) {
        std::fprintf(stderr, "no scene registered for build index %d\n", buildIndex);
        return;
    }
    AbandonAsyncLoads();
    DestroyScene(active_);
    active_ = std::make_unique<Scene>(buildIndex, SceneName(buildIndex));
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnSceneBuilding(buildIndex);
    ++deferAwake_;
    (*build)(*active_);
    --deferAwake_;
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnSceneEntering(*active_);
    AwakenNew(*active_, 0);
}

void Engine::RequestSceneLoad(int buildIndex) {
    pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    asyncLoads_.push_back(op);
    // Outside a frame (tests, tools) the build happens now, but the scene is entered by a frame only: the
    // caller has not yet had a chance to hold the activation back.
    if (!inFrame_) ProgressAsyncLoads(false);
    return op;
}

void Engine::ProgressAsyncLoads(bool activate) {
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto op = asyncLoads_[i];
        if (op->scene_ || op->done_) continue;
        op->scene_ = BuildSceneDetached(op->buildIndex_);
        if (!op->scene_) op->done_ = op->abandoned_ = true; // no such scene
    }
    if (!activate) return;
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto op = asyncLoads_[i];
        if (!op->scene_ || !op->allowSceneActivation) continue;
        std::unique_ptr<Scene> scene = std::move(op->scene_);
        op->done_ = true;
        asyncLoads_.erase(asyncLoads_.begin() + std::ptrdiff_t(i));
        AbandonAsyncLoads();
        ActivateScene(std::move(scene));
        return;
    }
    std::erase_if(asyncLoads_, [](const auto& op) { return op->done_; });
}

void Engine::AbandonAsyncLoads() {
    auto pending = std::move(asyncLoads_);
    asyncLoads_.clear();
    for (auto& op : pending) {
        op->done_ = op->abandoned_ = true;
        DestroyScene(op->scene_);
    }
}

std::unique_ptr<Scene> Engine::BuildSceneDetached(int buildIndex) {
    const SceneBuilder* build = SceneBuilderOf(buildIndex);
    if (!build) return nullptr;
    auto scene = std::make_unique<Scene>(buildIndex, SceneName(buildIndex));
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnSceneBuilding(buildIndex);
    ++deferAwake_;
    (*build)(*scene);
    --deferAwake_;
    return scene;
}

void Engine::ActivateScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    DestroyScene(active_);
    active_ = std::move(scene);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnSceneEntering(*active_);
    AwakenNew(*active_, 0);
}

void Engine::MoveToPersistent(GameObject& root) {
    Scene* from = root.scene_;
    if (from == persistent_.get()) return;
    if (root.parent_) root.SetParent(nullptr, true);
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (auto* c : o->children_) stack.push_back(c);
    }
    auto& src = from->objects_;
    for (std::size_t i = 0; i < src.size();) {
        if (std::find(tree.begin(), tree.end(), src[i].get()) != tree.end()) {
            src[i]->scene_ = persistent_.get();
            persistent_->objects_.push_back(std::move(src[i]));
            src.erase(src.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// ---- objects ---------------------------------------------------------------

GameObject* Engine::Find(std::string_view name) const {
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& o : s->objects_)
            if (o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject& Engine::Instantiate(const Template& tpl, Vec3 position, Vec3 eulerDeg) {
    return InstantiateIn(*active_, tpl, position, eulerDeg);
}

GameObject& Engine::InstantiateIn(Scene& scene, const Template& tpl, Vec3 position, Vec3 eulerDeg) {
    std::size_t first = scene.objects_.size();
    ++deferAwake_;
    GameObject& root = tpl.build(scene);
    root.transform().SetPositionAndRotation(position, eulerDeg);
    --deferAwake_;
    if (deferAwake_ == 0 && (&scene == active_.get() || &scene == persistent_.get())) AwakenNew(scene, first);
    return root;
}

void Engine::Destroy(GameObject& obj, float seconds) {
    if (seconds > 0) {
        timedDestroys_.push_back({obj.Id(), clock_.NowTicks() + SecondsToTicks(seconds)});
        return;
    }
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (auto* c : o->children_) stack.push_back(c);
    }
    anyDestroyed_ = true;
    // Outside a frame (tests, tools) there is no end of frame to wait for.
    if (!inFrame_ && deferAwake_ == 0 && hookDepth_ == 0) FlushDestroyed();
}

std::size_t Engine::LiveObjectCount() const {
    return active_->objects_.size() + persistent_->objects_.size();
}

void Engine::FlushDestroyed() {
    while (anyDestroyed_) {
        anyDestroyed_ = false;
        for (Scene* s : {persistent_.get(), active_.get()}) {
            std::vector<GameObject*> doomed;
            for (auto& o : s->objects_)
                if (o->destroyed_) doomed.push_back(o.get());
            if (doomed.empty()) continue;
            for (auto* o : doomed) DestroyNow(*o);
            for (auto* o : doomed)
                if (o->parent_ && !o->parent_->destroyed_) {
                    auto& sib = o->parent_->children_;
                    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
                }
            auto& v = s->objects_;
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                    v.end());
        }
    }
}

void Engine::DestroyNow(GameObject& obj) {
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        DisableComponent(c);
        StopRoutinesOf(c);
    }
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i].module->OnObjectDestroyed(obj);
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.awoken_) {
            c.awoken_ = false;
            c.OnDestroy();
        }
    }
}

void Engine::DestroyScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    for (auto& o : scene->objects_) o->destroyed_ = true;
    for (auto& o : scene->objects_) DestroyNow(*o);
    // Objects destroyed by OnDestroy handlers elsewhere are flushed with the rest.
    scene->objects_.clear();
    FlushDestroyed();
}

// ---- life cycle ------------------------------------------------------------

// Outside a frame, Destroy is immediate; but an Awake or OnEnable that destroys its own object (a second
// copy of a store) must not free it under the loop that called it. The destruction waits for the outermost
// hook to return.
class HookScope {
  public:
    explicit HookScope(Engine& e) : e_(e) { ++e_.hookDepth_; }
    ~HookScope() {
        if (--e_.hookDepth_ == 0 && !e_.inFrame_ && e_.deferAwake_ == 0 && e_.anyDestroyed_)
            e_.FlushDestroyed();
    }

  private:
    Engine& e_;
};

void Engine::AwakenNew(Scene& scene, std::size_t firstIndex) {
    HookScope scope(*this);
    // An Awake may move objects out of this scene (DontDestroyOnLoad), shifting the indices: walk the ids
    // taken before. Objects an Awake creates are awoken as they are built.
    std::vector<ObjectId> ids;
    for (std::size_t i = firstIndex; i < scene.objects_.size(); ++i) ids.push_back(scene.objects_[i]->Id());
    for (ObjectId id : ids) {
        auto* live = static_cast<GameObject*>(Object::Resolve(id));
        if (!live) continue;
        GameObject& o = *live;
        if (!o.pendingAwake_) continue;
        o.pendingAwake_ = false;
        if (!o.activeInHierarchy() || o.destroyed_) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j) {
            Component& c = *o.components_[j];
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && o.activeInHierarchy()) EnableComponent(c);
        }
    }
}

static bool IsLive(const Engine& e, const GameObject& o) {
    return !e.AwakeningDeferred() && !o.IsDestroyed();
}

void Engine::NotifyActivated(GameObject& obj) {
    if (!IsLive(*this, obj) || obj.pendingAwake_) return;
    HookScope scope(*this);
    Activate(obj);
}

void Engine::Activate(GameObject& obj) {
    if (!obj.activeSelf_ || obj.pendingAwake_) return;
    for (std::size_t j = 0; j < obj.components_.size(); ++j) {
        Component& c = *obj.components_[j];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && obj.activeInHierarchy()) EnableComponent(c);
    }
    for (std::size_t k = 0; k < obj.children_.size(); ++k) Activate(*obj.children_[k]);
}

void Engine::NotifyDeactivated(GameObject& obj) {
    if (obj.pendingAwake_) return;
    Deactivate(obj);
}

void Engine::Deactivate(GameObject& obj) {
    for (std::size_t j = 0; j < obj.components_.size(); ++j) {
        Component& c = *obj.components_[j];
        DisableComponent(c);
        StopRoutinesOf(c);
    }
    for (std::size_t k = 0; k < obj.children_.size(); ++k) Deactivate(*obj.children_[k]);
}

void Engine::NotifyComponentAdded(Component& c) {
    GameObject& o = c.gameObject();
    if (AwakeningDeferred() || o.pendingAwake_ || o.destroyed_) return;
    if (!o.activeInHierarchy()) return;
    HookScope scope(*this);
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && o.activeInHierarchy()) EnableComponent(c);
}

void Engine::NotifyEnabledChanged(Component& c) {
    GameObject& o = c.gameObject();
    if (o.pendingAwake_ || !c.awoken_) return;
    HookScope scope(*this);
    if (c.enabled_ && o.activeInHierarchy())
        EnableComponent(c);
    else
        DisableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    if (c.enableNotified_) return;
    c.enableNotified_ = true;
    c.OnEnable();
    QueueStart(c);
}

void Engine::DisableComponent(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    c.OnDisable();
}

void Engine::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(c.Id());
}

void Engine::StartNow(Component& c) {
    // A queued entry of it is passed over when the queue runs: it has started.
    if (c.started_ || !c.enableNotified_ || c.gameObject().destroyed_) return;
    c.started_ = true;
    c.Start();
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(startQueue_);
        for (ObjectId id : batch) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enableNotified_ || c->gameObject().destroyed_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates() {
    for (Scene* s : {persistent_.get(), active_.get()}) {
        std::size_t n = s->objects_.size();
        for (std::size_t i = 0; i < n && i < s->objects_.size(); ++i) {
            GameObject& o = *s->objects_[i];
            if (o.destroyed_ || o.pendingAwake_ || !o.activeInHierarchy()) continue;
            std::size_t m = o.components_.size();
            for (std::size_t j = 0; j < m && j < o.components_.size(); ++j) {
                Component& c = *o.components_[j];
                if (c.started_ && c.enableNotified_) c.Update();
            }
        }
        // A scene change inside Update swaps active_: the old scene is gone.
        if (s != persistent_.get() && s != active_.get()) break;
    }
}

// ---- routines --------------------------------------------------------------

std::size_t Engine::RunningRoutineCount() const {
    return std::size_t(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.dead; }));
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyed_) {
        h.destroy();
        return {};
    }
    std::uint64_t serial = nextRoutineSerial_++;
    routines_.push_back(RoutineSlot{h, owner.Id(), &owner.gameObject(), serial, 0, clock_.Frame()});
    Resume(routines_.size() - 1);
    return {serial};
}

void Engine::Resume(std::size_t i) {
    routines_[i].running = true;
    Routine::Handle h = routines_[i].handle;
    h.resume();
    RoutineSlot& s = routines_[i]; // the vector may have grown meanwhile
    s.running = false;
    if (h.done() || s.dead) {
        h.destroy();
        s.handle = {};
        s.dead = true;
        return;
    }
    auto& p = h.promise();
    s.suspendedFrame = clock_.Frame();
    s.resumeAt = clock_.NowTicks() + (p.nextFrame ? 0 : p.waitTicks);
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s.serial != handle.serial || s.dead) continue;
        s.dead = true;
        if (!s.running && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    ObjectId id = owner.Id();
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineSlot& s = routines_[i];
        if (s.owner != id || s.dead) continue;
        s.dead = true;
        if (!s.running && s.handle) {
            Routine::Handle h = s.handle;
            s.handle = {};
            h.destroy(); // may run destructors that touch routines_: no reference kept
        }
    }
}

void Engine::RunRoutines() {
    std::size_t n = routines_.size();
    std::uint64_t frame = clock_.Frame();
    std::int64_t now = clock_.NowTicks();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineSlot& s = routines_[i];
        if (s.dead || s.running || s.suspendedFrame >= frame || now < s.resumeAt) continue;
        Resume(i);
    }
    bool anyRunning =
        std::any_of(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.running; });
    if (!anyRunning)
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.dead; }),
            routines_.end());
}

} // namespace tp
