// Start-up cost of the art: every sprite painted at its size on a phone screen, as the renderer does at
// start and on every resize.
#include "engine/render/Font.hpp"
#include "engine/render/Raster.hpp"
#include "game/assets/Art.hpp"
#include "game/assets/GameFonts.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {
using namespace tp;

// Every texture for a screen of the given width (9 : 16), on one thread or on all cores.
void GenerateAll(benchmark::State& state) {
    const float screenW = static_cast<float>(state.range(0));
    const unsigned threads = static_cast<unsigned>(state.range(1));
    const float pxPerUnit = screenW / 80.0f, pxPerRef = screenW / 1080.0f;
    Art::RenderAll(pxPerUnit, pxPerRef, 1); // fonts and atlases load once per run, not per screen
    int64_t pixels = 0;
    for (auto _ : state) {
        const auto images = Art::RenderAll(pxPerUnit, pxPerRef, threads);
        for (const Pixmap& img : images) pixels += static_cast<int64_t>(img.Width()) * img.Height();
        benchmark::DoNotOptimize(images.data());
    }
    state.counters["sprites"] = static_cast<double>(Art::Sprites().size());
    state.counters["Mpx"] =
        benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(GenerateAll)->Args({1080, 1})->Args({1080, 0})->Args({720, 1})->Unit(benchmark::kMillisecond);

void OneSprite(benchmark::State& state, const char* name) {
    const ArtSprite* s = Art::Find(name);
    int w, h;
    Art::PixelSize(*s, 1080 / 80.0f, 1.0f, w, h);
    for (auto _ : state) benchmark::DoNotOptimize(Art::Render(*s, w, h).Data());
}
BENCHMARK_CAPTURE(OneSprite, bubble, "bubble_5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSprite, background, "background_4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSprite, rink, "rink")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSprite, panel, "panel")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSprite, fireball, "fireball_3")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OneSprite, shell_svg, "shell")->Unit(benchmark::kMicrosecond);

// The score label's pulse: laying out a number at each size from 70 to 51, atlases already baked.
void ScorePulseLayout(benchmark::State& state) {
    const Font& f = *GameFonts::Display();
    for (int px = 51; px <= 70; ++px) f.Layout("1234", static_cast<float>(px));
    for (auto _ : state)
        for (int px = 70; px > 50; --px) benchmark::DoNotOptimize(f.Layout("1234", static_cast<float>(px)));
}
BENCHMARK(ScorePulseLayout)->Unit(benchmark::kMicrosecond);

} // namespace
