// The browser loop: the page's canvas is the window, and the browser calls
// each frame (requestAnimationFrame) instead of a loop of our own. The page
// API it uses (Module.tidepop) is described in web/pre.js.
#include "engine/backend/Backend.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/input/AppLifecycle.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/platform/Share.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/UiSystem.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

namespace tp {
namespace {

// Saves land in /persist (memory) first; this writes them through to IndexedDB.
EM_JS(void, tidepop_sync_saves, (), {
    if (Module.tidepop) Module.tidepop.syncSaves();
});
EM_JS(void, tidepop_program_ended, (int code), {
    if (Module.tidepop && Module.tidepop.ended) Module.tidepop.ended(code);
});
EM_JS(int, tidepop_page_hidden, (), { return Module.tidepop && Module.tidepop.hidden ? 1 : 0; });
// The page has had its first touch or key press (web/pre.js): the audio may start.
EM_JS(int, tidepop_audio_wanted, (), { return Module.tidepop && Module.tidepop.audioWanted ? 1 : 0; });
// No WebGL here: the page tells the player that drawing is slower on this device.
EM_JS(void, tidepop_software_drawing, (), {
    if (Module.tidepop) Module.tidepop.softwareDrawing = true;
    if (Module.showNote) Module.showNote('Drawing is slower on this device: this browser offers no WebGL.');
});
EM_JS(void, tidepop_frame_shown, (double workMs), {
    var t = Module.tidepop;
    if (!t) return;
    if (t.frames++ == 0) t.firstFrameMs = performance.now();
    // The game's own work in each of the last 600 frames, ms (events, ticks, drawing, present).
    (t.frameWorkMs = t.frameWorkMs || []).push(workMs);
    if (t.frameWorkMs.length > 600) t.frameWorkMs.shift();
    // Page callbacks that need the frame just drawn (a picture of the canvas): its buffer is whole only
    // until this task ends.
    var after = t.afterFrame || [];
    t.afterFrame = [];
    after.forEach(function(f) { f(); });
});
// Sharing is the page's (web/share.js): a copy of the bytes and the title; it tells the player the outcome.
EM_JS(int, tidepop_share, (const std::uint8_t* bytes, int size, const char* title), {
    if (!Module.shareGame) return 0;
    Module.shareGame(HEAPU8.slice(bytes, bytes + size), UTF8ToString(title));
    return 1;
});
// The page's word once its share has finished (web/share.js): 1 shared with a picture, 2 shared, 3 copied.
// True when the game said so itself, where the player shared from; else the page says it.
EM_JS(void, tidepop_listen_share_finished, (int finished), {
    Module.tidepopShareFinished = function(code) {
        return !!dynCall("ii", finished, [code]);
    };
});

// pagehide: the page is left (closed, reloaded, another page opened, or kept in the back-forward cache). The
// game stores what must not be lost inside the event: no frame may come after it. Capturing, so it runs
// before the page's own flush to IndexedDB and that flush carries the game's last saves.
EM_JS(void, tidepop_listen_page_leave, (int leaving), {
    window.addEventListener(
        "pagehide", function() { dynCall("v", leaving, []); }, true);
});
// The browser's back (its button, the phone's back gesture, the installed page's back) would leave the page
// and the game with it. While the game listens for its back gesture (a game in play) one history entry of our
// own takes it and each back comes to the game; otherwise the entry is taken away again, so that in the menu
// back leaves the page as on any other.
EM_JS(void, tidepop_listen_history_back, (int back), {
    var installed = (window.matchMedia && window.matchMedia("(display-mode: standalone)").matches) ||
                    !!window.navigator.standalone;
    var state = {installed : installed, pushed : false, removing : false};
    Module.tidepopHistory = state;
    // Reloaded on our own entry: it becomes the page's, so entries do not pile up with each reload.
    if (history.state == "tidepop") history.replaceState(null, "");
    window.addEventListener(
        "popstate", function() {
            if (state.removing) {
                state.removing = false; // our own entry taken away
                return;
            }
            if (!state.pushed) return;
            history.pushState("tidepop", "");
            dynCall("v", back, []);
        });
});
EM_JS(void, tidepop_trap_history_back, (int on), {
    var state = Module.tidepopHistory;
    if (!state || !!on == state.pushed) return;
    state.pushed = !!on;
    if (on) {
        history.pushState("tidepop", "");
    } else {
        state.removing = true;
        history.back();
    }
});

Engine* g_pageEngine = nullptr;
void OnPageLeave() {
    if (g_pageEngine) g_pageEngine->Module<AppLifecycle>().Leaving();
}
void OnHistoryBack() {
    if (g_pageEngine) g_pageEngine->Module<Input>().Back();
}
int OnShareFinished(int code) {
    const Share::Outcome outcome = code == 1   ? Share::Outcome::SharedPicture
                                   : code == 2 ? Share::Outcome::Shared
                                   : code == 3 ? Share::Outcome::Copied
                                               : Share::Outcome::Unavailable;
    return outcome != Share::Outcome::Unavailable && Share::Finished(outcome) ? 1 : 0;
}

// The screen's notch and gesture-bar insets (env(safe-area-inset-*), as the padding of the page's
// #safe-area element) in canvas pixels: the parts of each that reach over the canvas, which a canvas with
// bars at its sides may not. Left, top, right, bottom into out[0..3]; also kept in Module.tidepop.safeArea.
EM_JS(void, tidepop_safe_area, (float* out), {
    var probe = document.getElementById('safe-area');
    var canvas = Module.canvas;
    var q = [ 0, 0, 0, 0 ];
    if (probe && canvas) {
        var s = getComputedStyle(probe);
        var box = canvas.getBoundingClientRect();
        var sx = box.width > 0 ? canvas.width / box.width : 1;
        var sy = box.height > 0 ? canvas.height / box.height : 1;
        var w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;
        q = [
            Math.max(0, parseFloat(s.paddingLeft) - box.left) * sx,
            Math.max(0, parseFloat(s.paddingTop) - box.top) * sy,
            Math.max(0, parseFloat(s.paddingRight) - (w - box.right)) * sx,
            Math.max(0, parseFloat(s.paddingBottom) - (h - box.bottom)) * sy,
        ];
        q = q.map(function(v) { return isFinite(v) ? v : 0; });
    }
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = q[i];
    if (Module.tidepop) Module.tidepop.safeArea = q;
});

constexpr double kFastForwardSeconds = 0.03; // leaves the browser time to show ~20 frames a second

struct WebLoop {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    RenderSystem* render = nullptr;
    std::optional<SdlEvents> events;
    WindowOptions options;
    Uint64 freq = 1, start = 0, last = 0;
    bool wasHidden = false;
    int trappingBack = -1; ///< whether the installed page's back is the game's (-1: not set yet)
    std::uint64_t frames = 0;
    int insetW = 0, insetH = 0; ///< the screen size the safe area was last read for
    bool audioOpen = false;
};

// Read twice a second and after every resize or turn: the insets change with the orientation and
// the browser's bars, and a style read costs more than a frame should spend on it every time.
void FollowSafeArea(WebLoop& loop, bool now) {
    Engine& e = *loop.engine;
    if (!now && loop.frames % 30 != 0 && e.screenWidth() == loop.insetW && e.screenHeight() == loop.insetH)
        return;
    loop.insetW = e.screenWidth(), loop.insetH = e.screenHeight();
    float q[4] = {};
    tidepop_safe_area(q);
    e.Module<UiSystem>().SetSafeAreaInsets({q[0], q[1], q[2], q[3]});
}

void Close(WebLoop& loop) {
    emscripten_cancel_main_loop();
    loop.render->AttachRenderer(nullptr);
    SDL_DestroyRenderer(loop.renderer);
    SDL_DestroyWindow(loop.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Frame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!loop.events->Handle(e)) running = false;
    Uint64 now = SDL_GetPerformanceCounter();
    // A hidden page gets few or no frames; the time it spent hidden is not game time.
    if (tidepop_page_hidden()) {
        loop.wasHidden = true;
        return;
    }
    if (loop.wasHidden) loop.last = now, loop.wasHidden = false;
    // Before the frame, so that the touch's own sound (a button's click) is heard.
    if (!loop.audioOpen && tidepop_audio_wanted()) {
        loop.audioOpen = true;
        loop.engine->Module<AudioSystem>().device().OpenOutput();
    }
    ++loop.frames;
    FollowSafeArea(loop, false);
    double seconds = double(now - loop.last) / double(loop.freq);
    loop.last = now;
    const WindowOptions& o = loop.options;
    // Fast forward: fixed steps give the same game as the native headless run of the same seed,
    // as many as fit in a frame's time budget; only the last one is drawn.
    if (o.fastForward && o.fastForward()) {
        loop.render->drawing = false;
        do loop.engine->Step();
        while (double(SDL_GetPerformanceCounter() - now) / double(loop.freq) < kFastForwardSeconds);
        loop.render->drawing = true;
        loop.engine->Step();
    } else
        loop.engine->Frame(seconds);
    if (int trap = loop.engine->Module<AppLifecycle>().onBack.Count() > 0 ? 1 : 0;
        trap != loop.trappingBack) {
        tidepop_trap_history_back(trap);
        loop.trappingBack = trap;
    }
    bool closing = !running || (o.seconds > 0 && double(now - loop.start) / double(loop.freq) >= o.seconds);
    // The back buffer is only defined before it is presented.
    std::string error;
    if (closing && o.screenshot) loop.render->SaveScreenshot(*o.screenshot, error);
    SDL_RenderPresent(loop.renderer);
    tidepop_frame_shown(1000.0 * double(SDL_GetPerformanceCounter() - now) / double(loop.freq));
    if (closing) Close(loop);
}

// The page's canvas with a renderer: WebGL where the browser gives it, else SDL's software renderer.
bool OpenCanvas(const std::string& title, int width, int height, SDL_Window*& window,
                SDL_Renderer*& renderer) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tidepop: no video: %s\n", SDL_GetError());
        return false;
    }
    // The page's CSS decides the canvas box; RESIZABLE | ALLOW_HIGHDPI make SDL follow it at device
    // pixels. OPENGL from the start, or SDL_CreateRenderer re-creates the window.
    int w = width > 0 ? width : 360, h = height > 0 ? height : 640;
    // Sprites only, drawn in order: a depth buffer would be a second full-size buffer for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                      : nullptr;
    if (!renderer) {
        // No WebGL (a blocklisted driver, a privacy setting, an old phone): SDL's software renderer
        // draws into the canvas instead, one pixel per CSS pixel rather than per device pixel, which
        // keeps a frame's CPU drawing within budget (a quarter of the pixels at a ratio of 2).
        std::fprintf(stderr, "tidepop: no WebGL renderer (%s); drawing in software\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                  SDL_WINDOW_RESIZABLE);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (renderer) tidepop_software_drawing();
    }
    if (!renderer) {
        std::fprintf(stderr, "tidepop: no renderer at all: %s\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

// The replay viewer is done: the page's own way out, else the page again without the link's fragment.
EM_JS(void, tidepop_leave_replay, (), {
    if (typeof Module.leaveReplay == "function") {
        Module.leaveReplay();
    } else {
        location.replace(location.origin + location.pathname + location.search);
    }
});

struct ViewerLoop {
    Engine* engine = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    RenderSystem* render = nullptr;
    ViewerOptions options;
    Uint64 freq = 1, start = 0, last = 0;
    bool hidden = false;
};

void ViewerFrame(void* arg) {
    ViewerLoop& loop = *static_cast<ViewerLoop*>(arg);
    const ViewerOptions& o = loop.options;
    Engine& engine = *loop.engine;
    bool running = SdlEvents::PumpViewerEvents(engine, o.onEvent);
    Uint64 now = SDL_GetPerformanceCounter();
    // A hidden page pauses the viewer; the game never hears of it.
    bool hidden = tidepop_page_hidden() != 0;
    if (hidden != loop.hidden && o.onEvent)
        o.onEvent({hidden ? ViewerEvent::Kind::Hidden : ViewerEvent::Kind::Shown, 0, {}});
    loop.hidden = hidden;
    double seconds = double(now - loop.last) / double(loop.freq);
    loop.last = now;
    SDL_RenderSetLogicalSize(loop.renderer, engine.screenWidth(), engine.screenHeight());
    if (o.frame) o.frame(hidden ? 0 : seconds);
    bool done = o.done && o.done();
    bool closing =
        !running || done || (o.seconds > 0 && double(now - loop.start) / double(loop.freq) >= o.seconds);
    std::string error;
    if (closing && o.screenshot) loop.render->SaveScreenshot(*o.screenshot, error);
    SDL_RenderPresent(loop.renderer);
    if (!closing) return;
    emscripten_cancel_main_loop();
    if (done) tidepop_leave_replay();
}

} // namespace

int RunViewer(Engine& engine, const ViewerOptions& o) {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!OpenCanvas(o.title, o.width, o.height, window, renderer)) return 1;
    // Lives as long as the page: the browser calls ViewerFrame after this function has left. No saves are
    // synced from here: a replay plays on scratch saves that never reach the browser's storage.
    static ViewerLoop loop;
    loop.engine = &engine;
    loop.window = window;
    loop.renderer = renderer;
    loop.render = &engine.Module<RenderSystem>();
    loop.options = o;
    loop.render->AttachRenderer(renderer);
    loop.freq = SDL_GetPerformanceFrequency();
    loop.start = loop.last = SDL_GetPerformanceCounter();
    // Never returns: the caller's stack (the Engine, the replay) stays in place while the browser runs.
    emscripten_set_main_loop_arg(ViewerFrame, &loop, 0, 1);
    return 0;
}

void ProgramEnded(int code) {
    tidepop_program_ended(code);
}

int RunWindow(Engine& engine, const WindowOptions& o) {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!OpenCanvas(o.title, o.width, o.height, window, renderer)) return 1;
    SaveFileStore::Shared().SetAfterSaveHook(tidepop_sync_saves);
    g_pageEngine = &engine;
    // The JavaScript side calls them through the function table, by index.
    tidepop_listen_page_leave(int(reinterpret_cast<std::intptr_t>(&OnPageLeave)));
    tidepop_listen_history_back(int(reinterpret_cast<std::intptr_t>(&OnHistoryBack)));
    tidepop_listen_share_finished(int(reinterpret_cast<std::intptr_t>(&OnShareFinished)));

    // Lives as long as the page: the browser calls Frame after this function has left.
    static WebLoop loop;
    loop.engine = &engine;
    loop.window = window;
    loop.renderer = renderer;
    loop.render = &engine.Module<RenderSystem>();
    loop.events.emplace(engine, window, renderer);
    loop.options = o;
    loop.events->SyncScreenSize();
    loop.render->AttachRenderer(renderer);
    FollowSafeArea(loop, true);        // the first scene starts inside the safe area
    Browser::AllowSystemBrowser(true); // a player is at the window
    Share::SetSharer([](std::span<const std::uint8_t> bytes, const std::string& title) {
        return tidepop_share(bytes.data(), int(bytes.size()), title.c_str()) ? Share::Outcome::Handed
                                                                             : Share::Outcome::Unavailable;
    });
    if (o.firstScene >= 0) {
        if (!SceneManager::Builder(o.firstScene)) {
            std::fprintf(stderr, "tidepop: no scene has build index %d\n", o.firstScene);
            Close(loop);
            return 1;
        }
        engine.LoadSceneNow(o.firstScene);
    }
    loop.freq = SDL_GetPerformanceFrequency();
    loop.start = loop.last = SDL_GetPerformanceCounter();
    // Never returns: main's stack (the Engine) stays in place while the browser runs the frames.
    emscripten_set_main_loop_arg(Frame, &loop, 0, 1);
    return 0;
}

} // namespace tp
