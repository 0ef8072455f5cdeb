// Drawing costs: texture generation for a phone screen, and one frame of a
// full play field on the software renderer (the headless target; a window's
// GPU renderer is faster).
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/UiSystem.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace tp;

// In its own file: Art.hpp's pixel Image and the interface's Image widget cannot meet in one file.
void RegisterBenchArt();

namespace {

constexpr float kHalfHeight = 71.1f; // the rink's half-height

Camera& AddCamera(Engine& e) {
    auto& cam = e.activeScene().Create("Main Camera").AddComponent<Camera>();
    cam.gameObject().tag = "MainCamera";
    cam.orthographicSize = kHalfHeight;
    return cam;
}

void BM_GenerateTextures_1080x1920(benchmark::State& state) {
    RegisterBenchArt();
    Engine engine({.screenWidth = 1080, .screenHeight = 1920});
    AddCamera(engine);
    auto& render = engine.Module<RenderSystem>();
    for (auto _ : state) render.GenerateTextures();
    state.counters["sprites"] = double(Sprite::All().size());
}
BENCHMARK(BM_GenerateTextures_1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

// About what the play scene shows at its busiest: 60 bubbles (some with locks),
// 20 aim dots, the ball with its trail, a few shells, and the interface.
void BM_DrawPlayField_1080x1920(benchmark::State& state) {
    RegisterBenchArt();
    Engine engine({.screenWidth = 1080, .screenHeight = 1920});
    Scene& s = engine.activeScene();
    Camera& cam = AddCamera(engine);
    if (state.range(0)) cam.transform().SetEulerAngles({0, 0, 2}); // a shake tilts everything
    s.Create("Background").AddComponent<SpriteRenderer>().sprite = Sprite::Find("background_1");
    for (int i = 0; i < 60; ++i) {
        GameObject& b = s.Create("Bubble");
        b.transform().SetPosition({-33 + 11.0f * float(i % 7), -60 + 10.0f * float(i / 7), 0});
        b.AddComponent<SpriteRenderer>().sprite = Sprite::Find("bubble_" + std::to_string(1 + i % 9));
        if (i % 10 == 0) s.Create("Lock", &b).AddComponent<SpriteRenderer>().sprite = Sprite::Find("lock");
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& d = s.Create("Dot");
        d.transform().SetPosition({2.0f * float(i), 60 - 3.0f * float(i), 0});
        d.AddComponent<SpriteRenderer>().sprite = Sprite::Find("aim_dot");
    }
    for (int i = 0; i < 5; ++i) {
        GameObject& sh = s.Create("Shell");
        sh.transform().SetPosition({-20 + 10.0f * float(i), 40, 0});
        sh.AddComponent<SpriteRenderer>().sprite = Sprite::Find("shell");
    }
    GameObject& ball = s.Create("Ball");
    ball.AddComponent<TrailRenderer>();
    ball.AddComponent<SpriteRenderer>().sprite = Sprite::Find("ball");
    GameObject& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject& w = s.Create("Widget", &canvas);
        auto& rt = w.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {float(i % 3) * 0.5f, i < 3 ? 1.0f : 0.0f};
        rt.sizeDelta = {170, 170};
        w.AddComponent<Image>().sprite = Sprite::Find(i < 3 ? "button_round" : "star_lit");
        auto& t = s.Create("Label", &w).AddComponent<Text>();
        t.text = std::to_string(1234 * i);
        t.fontSize = 60;
    }
    auto& render = engine.Module<RenderSystem>();
    render.shortcuts = state.range(1) != 0;
    auto& ui = engine.Module<UiSystem>();
    render.OnRender(); // textures and glyph atlases before timing
    ui.OnRender();
    float a = 0;
    for (auto _ : state) {
        a += 0.05f;
        ball.transform().SetPosition({std::cos(a) * 20, std::sin(a) * 20, 0});
        render.OnLateFrame(1 / 60.0f);
        render.OnRender();
        ui.OnRender();
    }
}
BENCHMARK(BM_DrawPlayField_1080x1920)
    ->ArgNames({"tilted", "shortcuts"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

} // namespace
