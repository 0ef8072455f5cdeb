// The desktop loop: one SDL window, frames timed by the wall clock.
#include "engine/backend/Backend.hpp"

#include "engine/input/AppLifecycle.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/UiSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace tp {
namespace {
// 9:16 at most 90 % of the usable display, so the title bar and task bar fit.
void FitPortrait(int& w, int& h) {
    SDL_Rect usable{0, 0, 720, 1280};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    h = int(usable.h * 0.9);
    w = h * 9 / 16;
    if (w > int(usable.w * 0.9)) {
        w = int(usable.w * 0.9);
        h = w * 16 / 9;
    }
    w = std::max(w, 90), h = std::max(h, 160);
}

// A resizable window with a renderer (vsync where the system gives it); false, said on stderr, without one.
bool OpenWindow(const std::string& title, int w, int h, SDL_Window*& window, SDL_Renderer*& renderer,
                bool& vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tidepop: no video: %s\n", SDL_GetError());
        return false;
    }
    if (w <= 0 || h <= 0) FitPortrait(w, h);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "tidepop: no window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "tidepop: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

void CloseWindow(RenderSystem& render, SDL_Window* window, SDL_Renderer* renderer) {
    render.AttachRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The frame about to be presented as PNG, if one is asked for; false (said on stderr) when it cannot be.
bool WriteScreenshot(const RenderSystem& render, const std::optional<std::string>& path) {
    std::string error;
    if (!path || render.SaveScreenshot(*path, error)) return true;
    std::fprintf(stderr, "tidepop: could not write the screenshot %s: %s\n", path->c_str(), error.c_str());
    return false;
}

// Without vsync (some X servers), do not spin: about 60 frames a second is plenty.
void KeepToSixty(bool vsync, Uint64 frameStart, Uint64 freq) {
    if (vsync) return;
    double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(freq);
    if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
}
} // namespace

void ProgramEnded(int) {}

int RunWindow(Engine& engine, const WindowOptions& o) {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    if (!OpenWindow(o.title, o.width, o.height, window, renderer, vsync)) return 1;

    SdlEvents events(engine, window, renderer);
    events.SyncScreenSize();
    RenderSystem& render = engine.Module<RenderSystem>();
    render.AttachRenderer(renderer);
    Browser::AllowSystemBrowser(true); // a player is at the window
    engine.Module<UiSystem>().SetSafeAreaInsets(
        {o.safeArea.left, o.safeArea.top, o.safeArea.right, o.safeArea.bottom});
    int code = 0;
    if (o.firstScene >= 0) {
        if (SceneManager::Builder(o.firstScene)) {
            engine.LoadSceneNow(o.firstScene);
        } else {
            std::fprintf(stderr, "tidepop: no scene has build index %d\n", o.firstScene);
            code = 1;
        }
    }
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool running = code == 0;
    bool closedByUser = false; // the close button, SIGTERM or SIGINT (SDL's quit event)
    // Android's back key comes to the game as a key press (SDL_SCANCODE_AC_BACK) while the game listens for
    // it (a game in play); otherwise it does what it does in every app (the menu's back leaves the app).
    int trappingBack = -1;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!events.Handle(e)) running = false, closedByUser = true;
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = double(now - last) / double(freq);
        last = now;
        engine.Frame(seconds);
        if (int trap = engine.Module<AppLifecycle>().onBack.Count() > 0 ? 1 : 0; trap != trappingBack) {
            SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, trap ? "1" : "0");
            trappingBack = trap;
        }
        bool closing = !running || (o.seconds > 0 && double(now - start) / double(freq) >= o.seconds);
        // The back buffer is only defined before it is presented.
        if (closing && !WriteScreenshot(render, o.screenshot)) code = 1;
        SDL_RenderPresent(renderer);
        if (closing) break;
        KeepToSixty(vsync, now, freq);
    }
    if (closedByUser) engine.Module<AppLifecycle>().Leaving();
    CloseWindow(render, window, renderer);
    return code;
}

int RunViewer(Engine& engine, const ViewerOptions& o) {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    if (!OpenWindow(o.title, o.width, o.height, window, renderer, vsync)) return 1;
    RenderSystem& render = engine.Module<RenderSystem>();
    render.AttachRenderer(renderer);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    int code = 0;
    bool running = true;
    while (running) {
        if (!SdlEvents::PumpViewerEvents(engine, o.onEvent)) running = false;
        // The engine's screen stays the recorded one: the window only scales it.
        SDL_RenderSetLogicalSize(renderer, engine.screenWidth(), engine.screenHeight());
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = double(now - last) / double(freq);
        last = now;
        if (o.frame) o.frame(seconds);
        bool closing = !running || (o.done && o.done()) ||
                       (o.seconds > 0 && double(now - start) / double(freq) >= o.seconds);
        if (closing && !WriteScreenshot(render, o.screenshot)) code = 1;
        SDL_RenderPresent(renderer);
        if (closing) break;
        KeepToSixty(vsync, now, freq);
    }
    CloseWindow(render, window, renderer);
    return code;
}

} // namespace tp
