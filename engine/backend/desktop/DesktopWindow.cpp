// The desktop loop: one SDL window, frames timed by the wall clock.
#include "engine/backend/Backend.hpp"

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
} // namespace

int RunWindow(Engine& engine, const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tidepop: no video: %s\n", SDL_GetError());
        return 1;
    }
    int w = o.width, h = o.height;
    if (w <= 0 || h <= 0) FitPortrait(w, h);
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                          h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "tidepop: no window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "tidepop: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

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
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!events.Handle(e)) running = false;
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = double(now - last) / double(freq);
        last = now;
        engine.Frame(seconds);
        bool closing = !running || (o.seconds > 0 && double(now - start) / double(freq) >= o.seconds);
        // The back buffer is only defined before it is presented.
        std::string error;
        if (closing && o.screenshot && !render.SaveScreenshot(*o.screenshot, error)) {
            std::fprintf(stderr, "tidepop: could not write the screenshot %s: %s\n", o.screenshot->c_str(),
                         error.c_str());
            code = 1;
        }
        SDL_RenderPresent(renderer);
        if (closing) break;
        // Without vsync (some X servers), do not spin: about 60 frames a second is plenty.
        if (!vsync) {
            double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
            if (spent < 1.0 / 60) SDL_Delay(Uint32((1.0 / 60 - spent) * 1000));
        }
    }
    render.AttachRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return code;
}

} // namespace tp
