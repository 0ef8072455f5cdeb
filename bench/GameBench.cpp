// What a frame of the real game costs, what the simulation runs at, and what a save costs.
//
// FullFieldFrame: the play scene with eight rows of bubbles, the autoplayer aiming (dots) and shooting
// (trail, bursts, shells in flight), drawn to the software renderer as a window would be. Two probe modules,
// first and last in every phase, split each frame into its parts (counters, microseconds per frame).
// FullFieldFramePlainDrawing: the same with every draw sent to SDL as it comes (the software renderer's
// shortcuts off), for the ratio within one run.
// BotSimulation: game seconds per wall second of autoplayer play at the fixed 1/60 s step, undrawn.
// SaveRecord: one record written atomically (temp file, flush, rename), as on every purchase.
#include "engine/object/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/Scenes.hpp"
#include "tools/Autoplayer.hpp"

#include "bench/Field.hpp"
#include "bench/SaveFolder.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
using namespace tp;
using SteadyClock = std::chrono::steady_clock;

// Time stamps at the edges of each phase of a frame.
struct Stamps {
    SteadyClock::time_point frameStart, inputEnd, physicsStart, physicsEnd, lateStart, lateEnd, renderStart,
        renderEnd;
    bool stepped = false;
};
Stamps stamps;

template <bool First>
class Probe : public Module {
  public:
    explicit Probe(Engine&) {}
    int Order() const override { return First ? -1000000 : 1000000; }
    void OnInput() override { (First ? stamps.frameStart : stamps.inputEnd) = SteadyClock::now(); }
    void OnFixedStep(float) override {
        if (First && !stamps.stepped) stamps.physicsStart = SteadyClock::now(), stamps.stepped = true;
        if (!First) stamps.physicsEnd = SteadyClock::now();
    }
    void OnLateFrame(float) override { (First ? stamps.lateStart : stamps.lateEnd) = SteadyClock::now(); }
    void OnRender() override { (First ? stamps.renderStart : stamps.renderEnd) = SteadyClock::now(); }
};

double Us(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

int BubbleCount(Engine& e) {
    return int(e.FindObjectsOfType<NormalBubbleHandler>().size());
}

void FieldFrames(benchmark::State& state, bool shortcuts) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    InstallAdNetwork();
    Engine engine;
    SeedGame(11);
    EnsureDataContainer();
    engine.Step();
    engine.Module<Probe<true>>();
    engine.Module<Probe<false>>();
    engine.Module<RenderSystem>().shortcuts = shortcuts;
    auto& bot = engine.Module<Autoplayer>();
    bot.Seed(11);
    bot.gamesWanted = 1 << 30;
    FillPlayField(engine);
    double input = 0, physics = 0, behaviours = 0, late = 0, ends = 0, drawing = 0, bubbles = 0, worst = 0;
    long frames = 0;
    std::uint64_t steps = 0, contacts = 0;
    auto& world = engine.Module<PhysicsWorld>();
    for (auto _ : state) {
        stamps.stepped = false;
        PhysicsWorld::Stats before = world.stats();
        auto t0 = SteadyClock::now();
        engine.Step();
        auto t1 = SteadyClock::now();
        steps += world.stats().steps - before.steps;
        contacts += world.stats().contactsBegun - before.contactsBegun;
        worst = std::max(worst, Us(t0, t1));
        SteadyClock::time_point afterPhysics = stamps.stepped ? stamps.physicsEnd : stamps.inputEnd;
        input += Us(stamps.frameStart, stamps.inputEnd);
        physics += stamps.stepped ? Us(stamps.physicsStart, stamps.physicsEnd) : 0;
        behaviours += Us(afterPhysics, stamps.lateStart);
        late += Us(stamps.lateStart, stamps.lateEnd);
        ends += Us(stamps.lateEnd, stamps.renderStart);
        drawing += Us(stamps.renderStart, stamps.renderEnd);
        ++frames;
        state.PauseTiming();
        int n = BubbleCount(engine);
        bubbles += n;
        // A game that ended (or a field played nearly empty) is filled again, off the clock.
        if (engine.activeScene().buildIndex() != 1 || n < 12) FillPlayField(engine);
        state.ResumeTiming();
    }
    auto per = [&](double v) { return benchmark::Counter(v / double(frames)); };
    state.counters["input_us"] = per(input);
    state.counters["physics_us"] = per(physics);
    state.counters["behaviours_routines_us"] = per(behaviours);
    state.counters["late_us"] = per(late);
    state.counters["destroy_scene_us"] = per(ends);
    state.counters["drawing_us"] = per(drawing);
    state.counters["worst_frame_us"] = worst;
    state.counters["bubbles"] = per(bubbles);
    state.counters["contacts"] = double(contacts) / double(std::max<std::uint64_t>(steps, 1));
    state.counters["frames_drawn"] = double(frames);
}
void FullFieldFrame(benchmark::State& state) {
    FieldFrames(state, true);
}
BENCHMARK(FullFieldFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void FullFieldFramePlainDrawing(benchmark::State& state) {
    FieldFrames(state, false);
}
BENCHMARK(FullFieldFramePlainDrawing)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BotSimulation(benchmark::State& state) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    InstallAdNetwork();
    double gameSeconds = 0, wall = 0;
    for (auto _ : state) {
        Engine engine;
        SeedGame(1);
        auto& bot = engine.Module<Autoplayer>();
        bot.Seed(1);
        bot.gamesWanted = 1 << 30;
        engine.LoadSceneNow(0);
        auto t0 = SteadyClock::now();
        engine.RunFor(1800); // half an hour of play: menus, games, game overs
        wall += std::chrono::duration<double>(SteadyClock::now() - t0).count();
        gameSeconds += engine.clock().Now();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wall;
}
BENCHMARK(BotSimulation)->Iterations(1)->Unit(benchmark::kMillisecond);

void SaveRecord(benchmark::State& state) {
    BenchSaveFolder saves;
    SaveFileStore& store = SaveFileStore::Shared();
    const std::string record =
        "{\"fireBallLVL\":2,\"fireBallStar\":3,\"fireBallAmount\":4,\"anchorAmount\":1,"
        "\"shellAmount\":1234,\"pearlAmount\":56,\"backgroundUnlocked\":[1,2,5,7]}";
    for (auto _ : state) store.Save("SAVE1", record);
}
BENCHMARK(SaveRecord)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
using namespace tp;

// One drawn frame of the play scene at eight rows, per screen shape, untilted and tilted by a shake's
// 2 degrees: phones from 9:16 to 9:20, a small phone and a tablet. Counters: bubbles on screen, frames.
void PlayFrameDrawn(benchmark::State& state) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    InstallAdNetwork();
    const int w = int(state.range(0)), h = int(state.range(1));
    Engine engine({.screenWidth = w, .screenHeight = h});
    SeedGame(11);
    EnsureDataContainer();
    engine.Module<RenderSystem>();
    FillPlayField(engine);
    if (state.range(2))
        if (GameObject* cam = GameObject::Find("Main Camera"))
            cam->transform().SetLocalEulerAngles({0, 0, 2});
    engine.Step(2); // the steady sizes' copies made
    long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    state.counters["bubbles"] = double(BubbleCount(engine));
    state.counters["frames_drawn"] = double(frames);
    state.counters["pixels"] = double(w) * h;
}
BENCHMARK(PlayFrameDrawn)
    ->ArgNames({"w", "h", "tilted"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (auto [w, h] :
             {std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 1920}, std::pair{1080, 2340},
              std::pair{1080, 2400}, std::pair{1440, 3200}, std::pair{1536, 2048}})
            for (int tilted : {0, 1}) b->Args({w, h, tilted});
    })
    ->Unit(benchmark::kMillisecond);

} // namespace
