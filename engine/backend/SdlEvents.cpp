#include "engine/backend/Backend.hpp"

#include "engine/input/AppLifecycle.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"

#include <SDL.h>

namespace tp {

void SdlEvents::SyncScreenSize() {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if ((w <= 0 || h <= 0) && window_) SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0 && (w != engine_.screenWidth() || h != engine_.screenHeight()))
        engine_.SetScreenSize(w, h);
}

int SdlEvents::FingerSlot(long long id, bool create) {
    for (int i = 0; i < kFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == id) return i;
    if (!create) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = id;
            return i;
        }
    return -1; // more fingers than anyone needs: ignore the rest
}

namespace {
// In the browser SDL reports the page's visibility as the window hidden or shown. A desktop window
// manager also sends "hidden" while it maps a new window (seen on X11: shown, hidden, shown), so there
// only a minimised window counts as away.
bool HiddenMeansAway(Uint8 windowEvent) {
#ifdef __EMSCRIPTEN__
    return windowEvent == SDL_WINDOWEVENT_HIDDEN;
#else
    (void)windowEvent;
    return false;
#endif
}
} // namespace

bool SdlEvents::ViewerEventOf(const SDL_Event& e, const Engine& engine, ViewerEvent& out, bool& quit) {
    // With a logical size set, SDL gives mouse and finger positions in it already.
    const float sw = float(engine.screenWidth()), sh = float(engine.screenHeight());
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        return false;
    case SDL_KEYDOWN: {
        if (e.key.repeat) return false;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_SPACE)
            out = {ViewerEvent::Kind::Key, ' ', {}};
        else if (k >= SDLK_0 && k <= SDLK_9)
            out = {ViewerEvent::Kind::Key, int('0' + (k - SDLK_0)), {}};
        else if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
            out = {ViewerEvent::Kind::Key, int('1' + (k - SDLK_KP_1)), {}};
        else
            return false;
        return true;
    }
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        out = {ViewerEvent::Kind::Press, 0, {float(e.button.x), sh - float(e.button.y)}};
        return true;
    case SDL_FINGERUP:
        out = {ViewerEvent::Kind::Press, 0, {e.tfinger.x * sw, (1 - e.tfinger.y) * sh}};
        return true;
    case SDL_APP_WILLENTERBACKGROUND:
        out = {ViewerEvent::Kind::Hidden, 0, {}};
        return true;
    case SDL_APP_DIDENTERFOREGROUND:
        out = {ViewerEvent::Kind::Shown, 0, {}};
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || HiddenMeansAway(e.window.event)) {
            out = {ViewerEvent::Kind::Hidden, 0, {}};
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
            out = {ViewerEvent::Kind::Shown, 0, {}};
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool SdlEvents::PumpViewerEvents(const Engine& engine,
                                 const std::function<void(const ViewerEvent&)>& onEvent) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ViewerEvent v;
        bool quit = false;
        if (ViewerEventOf(e, engine, v, quit) && onEvent) onEvent(v);
        if (quit) running = false;
    }
    return running;
}

bool SdlEvents::Handle(const SDL_Event& e) {
    Input& input = engine_.Module<Input>();
    float sw = float(engine_.screenWidth()), sh = float(engine_.screenHeight());
    // Mouse positions are in window points; the screen is in drawable pixels (they differ on high-DPI
    // displays).
    auto fromWindow = [&](int x, int y) {
        int ww = 1, wh = 1;
        if (window_) SDL_GetWindowSize(window_, &ww, &wh);
        float px = float(x) * sw / float(ww > 0 ? ww : 1), py = float(y) * sh / float(wh > 0 ? wh : 1);
        return Vec2{px, sh - py}; // SDL's y points down, the engine's up
    };
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
        // Escape on a keyboard, the back key on Android (SDL's AC_BACK): the system's back gesture.
        if (!e.key.repeat &&
            (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
            input.Back();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        input.Hidden();
        break;
    case SDL_APP_TERMINATING: // no frame may follow: at once, not through the input queue
        engine_.Module<AppLifecycle>().Leaving();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            SyncScreenSize();
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || HiddenMeansAway(e.window.event))
            input.Hidden();
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
            // The button may come up outside the window, where we never hear of it.
            mouseDown_ = false;
            input.Cancel(0, input.touches().empty() ? Vec2{} : input.touches().front().position);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        input.Down(0, fromWindow(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        input.Move(0, fromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        input.Up(0, fromWindow(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) break;
        Vec2 p{e.tfinger.x * sw, (1 - e.tfinger.y) * sh}; // fractions of the window
        if (e.type == SDL_FINGERDOWN)
            input.Down(slot + 1, p);
        else if (e.type == SDL_FINGERMOTION)
            input.Move(slot + 1, p);
        else {
            input.Up(slot + 1, p);
            fingerUsed_[slot] = false;
        }
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace tp
