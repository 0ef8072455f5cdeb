// The start-up floor for the phone benchmark (tests/web/phone-bench.mjs): the least a page built with the
// same Emscripten and SDL2 can do before its first frame. It starts SDL's video, creates the window and
// renderer the game creates (the page's canvas, WebGL) and clears the canvas, once per frame, at device
// pixels. Its first frame is what the game's start-up is measured against, in the same run, and its frame
// interval is the browser's own for a full-size WebGL canvas.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* g_renderer = nullptr;

void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_SetRenderDrawColor(g_renderer, 11, 39, 64, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderPresent(g_renderer);
}

} // namespace

int main() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "floor: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    g_renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr;
    if (!g_renderer) {
        std::fprintf(stderr, "floor: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
