// What the scene flow costs a frame: building the play scene in the background (the frame in which the
// menu's preloader wakes), entering it (the frame the player's press is let through) and its first frame
// of starts. Headless, without drawing.
#include "engine/object/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/Scenes.hpp"

#include "bench/SaveFolder.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
using namespace tp;

// The player's own saves stay untouched: the scenes save into a fresh folder.

void BuildScene(benchmark::State& state) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    Engine engine;
    engine.LoadSceneNow(kMenuSceneIndex);
    engine.Step();
    const int index = int(state.range(0));
    std::size_t objects = 0;
    for (auto _ : state) {
        auto scene = engine.BuildSceneDetached(index);
        objects = scene->objects().size();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
}
BENCHMARK(BuildScene)->Arg(kPlaySceneIndex)->Arg(kMenuSceneIndex)->Unit(benchmark::kMillisecond);

// The frame that enters a built play scene (the old scene goes, the new one wakes), then its first frame.
void EnterPlayScene(benchmark::State& state) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    Engine engine;
    const bool firstFrame = state.range(0) != 0;
    if (state.range(1)) engine.Module<RenderSystem>(); // drawn offscreen, as a window draws
    for (auto _ : state) {
        state.PauseTiming();
        engine.LoadSceneNow(kMenuSceneIndex);
        engine.Step();
        auto op = SceneManager::LoadSceneAsync(kPlaySceneIndex); // built now, entered by a frame
        op->allowSceneActivation = true;
        if (firstFrame) engine.Step();
        state.ResumeTiming();
        engine.Step();
    }
}
BENCHMARK(EnterPlayScene)
    ->ArgNames({"then_first_frame", "drawn"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// Start-up to the first frame drawn, without writing it anywhere: a fresh engine, the game's art painted
// into textures, the menu scene built and its first frame run and drawn offscreen at 1080 x 1920.
void StartUpDrawn(benchmark::State& state) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    for (auto _ : state) {
        {
            Engine engine({.screenWidth = 1080, .screenHeight = 1920});
            engine.Module<RenderSystem>();
            engine.LoadSceneNow(kMenuSceneIndex);
            engine.Step();
            state.PauseTiming(); // the engine's teardown is not start-up
        }
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: an ordinary frame of the menu, drawn offscreen.
void MenuFrameDrawn(benchmark::State& state) {
    BenchSaveFolder saves;
    RegisterGameScenes();
    Engine engine;
    engine.Module<RenderSystem>();
    engine.LoadSceneNow(kMenuSceneIndex);
    engine.Step(30);
    for (auto _ : state) engine.Step();
}
BENCHMARK(MenuFrameDrawn)->Unit(benchmark::kMillisecond);
} // namespace
