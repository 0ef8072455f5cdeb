// A small page program that touches every library the web build links
// (SDL2 video, audio and events, SDL2_image's SVG loader on a preloaded
// file, Box2D, nlohmann-json, pcg, stb, C++ exceptions, coroutines) and the
// page API (saves in /persist), and reports each on the console, where the
// browser tests read it. It draws a fixed scene so a screenshot can be
// checked by colour: a dark-blue background, a green floor strip at the
// bottom and the SVG disc where Box2D let a ball fall.
#include <SDL.h>
#include <SDL_image.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <nlohmann/json.hpp>
#include <pcg_random.hpp>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif

namespace {

struct Counter {
    struct promise_type {
        int value = 0;
        Counter get_return_object() { return {coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        coro::suspend_always yield_value(int v) {
            value = v;
            return {};
        }
        void return_void() {}
        void unhandled_exception() {}
    };
    coro::coroutine_handle<promise_type> handle;
};

Counter countTo(int n) {
    for (int i = 1; i <= n; ++i) co_yield i;
}

int sumOfCoroutine(int n) {
    Counter c = countTo(n);
    int sum = 0;
    for (c.handle.resume(); !c.handle.done(); c.handle.resume()) sum += c.handle.promise().value;
    c.handle.destroy();
    return sum;
}

// "caught" with -fexceptions, "off" when a throw would abort (the default: see cmake/web.cmake).
const char* exceptionsMode() {
#if TIDEPOP_WEB_EXCEPTIONS
    try {
        throw std::runtime_error("thrown");
    } catch (const std::exception& e) { return std::string(e.what()) == "thrown" ? "caught" : "garbled"; }
    return "lost";
#else
    return "off";
#endif
}

// Reads the visit count from /persist, stores it plus one and asks the page to write it to IndexedDB.
int countVisit() {
    int visits = 0;
    std::ifstream("/persist/smoke-visits") >> visits;
    ++visits;
    std::ofstream("/persist/smoke-visits") << visits;
    EM_ASM({ Module.tidepop.syncSaves(); });
    return visits;
}

void silence(void*, Uint8* stream, int len) {
    SDL_memset(stream, 0, len);
}

struct Smoke {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* disc = nullptr;
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* ball = nullptr;
    int frames = 0;
};
Smoke smoke;

void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_FINGERDOWN)
            std::printf("smoke: touch %.3f %.3f\n", static_cast<double>(e.tfinger.x),
                        static_cast<double>(e.tfinger.y));
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN) std::puts("smoke: hidden");
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SHOWN) std::puts("smoke: shown");
    }
    if (smoke.frames < 120) smoke.world.Step(1.0f / 60.0f, 8, 3);

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(smoke.renderer, &w, &h);
    SDL_SetRenderDrawColor(smoke.renderer, 0x12, 0x34, 0x56, 0xff);
    SDL_RenderClear(smoke.renderer);
    SDL_SetRenderDrawColor(smoke.renderer, 0x20, 0xc0, 0x40, 0xff);
    SDL_Rect floor{0, h - h / 10, w, h / 10};
    SDL_RenderFillRect(smoke.renderer, &floor);
    // world: 10 m wide, y up from the floor's top
    float scale = static_cast<float>(w) / 10.0f;
    b2Vec2 p = smoke.ball->GetPosition();
    int size = static_cast<int>(scale);
    SDL_Rect ball{static_cast<int>(p.x * scale) - size / 2,
                  floor.y - static_cast<int>(p.y * scale) - size / 2, size, size};
    SDL_RenderCopy(smoke.renderer, smoke.disc, nullptr, &ball);
    SDL_RenderPresent(smoke.renderer);

    if (++smoke.frames == 120)
        std::printf("smoke: frames 120 output %dx%d ball %.2f %.2f\n", w, h, static_cast<double>(p.x),
                    static_cast<double>(p.y));
}

} // namespace

int main() {
    std::printf("smoke: started SDL %d.%d.%d\n", SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::printf("smoke: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    // OPENGL from the start, or SDL_CreateRenderer re-creates the window (a HIDDEN and a SHOWN event);
    // RESIZABLE | ALLOW_HIGHDPI: SDL follows the page's CSS box at device pixels.
    smoke.window = SDL_CreateWindow("Tidepop smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360,
                                    640, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    smoke.renderer =
        SDL_CreateRenderer(smoke.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!smoke.window || !smoke.renderer) {
        std::printf("smoke: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(smoke.renderer, &info);
    std::printf("smoke: renderer %s\n", info.name);

    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32;
    want.channels = 2;
    want.samples = 1024;
    want.callback = silence;
    SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    std::printf("smoke: audio %s\n", audio ? "open" : SDL_GetError());
    if (audio) SDL_PauseAudioDevice(audio, 0);

    SDL_Surface* svg = IMG_Load("/assets/smoke.svg");
    if (!svg) {
        std::printf("smoke: IMG_Load failed: %s\n", IMG_GetError());
        return 1;
    }
    std::printf("smoke: svg %dx%d\n", svg->w, svg->h);
    smoke.disc = SDL_CreateTextureFromSurface(smoke.renderer, svg);
    SDL_FreeSurface(svg);

    b2BodyDef ground;
    b2Body* groundBody = smoke.world.CreateBody(&ground);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(5.0f, 0.5f, b2Vec2(5.0f, -0.5f), 0.0f);
    groundBody->CreateFixture(&floorShape, 0.0f);
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.position.Set(5.0f, 8.0f);
    smoke.ball = smoke.world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    smoke.ball->CreateFixture(&circle, 1.0f);

    auto json = nlohmann::json::parse(R"({"rows": [1, 2, 3]})", nullptr, false);
    pcg32 rng(42u);
    std::printf("smoke: json %d pcg %u perlin %.3f coroutine %d exceptions %s\n",
                json.is_discarded() ? -1 : json["rows"][2].get<int>(), rng(),
                static_cast<double>(stb_perlin_noise3(0.5f, 0.25f, 0.0f, 0, 0, 0)), sumOfCoroutine(4),
                exceptionsMode());
    std::printf("smoke: visits %d\n", countVisit());

    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
