// Backend: how frames reach a screen and events reach the engine.
//
// The desktop build runs RunWindow (engine/backend/desktop): a resizable
// portrait window, real frame durations, vsync. Headless runs (tests, the
// autoplayer, screenshots) run RunHeadless: fixed steps, no window, no video
// driver; the frame goes to an offscreen software renderer. Both load the
// first scene after the screen size is known, so scenes start on the right
// screen. The pieces other loops need (the web's, driven by the browser) are
// here too: SdlEvents turns SDL events into touches and resizes.
//
//     Engine engine({.headless = false});
//     return RunWindow(engine, {.firstScene = 0});
#pragma once

#include <functional>
#include <optional>
#include <string>

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace tp {

class Engine;

/// Screen pixels kept free at each edge for the interface (desktop SDL has no safe-area query).
struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowOptions {
    std::string title = "Tidepop";
    int width = 0, height = 0;             ///< window size in screen points; 0: 9:16, fitted to the display
    int firstScene = 0;                    ///< build index loaded once the window is open; -1: none
    double seconds = 0;                    ///< close after this much wall time; 0: when the user closes it
    std::optional<std::string> screenshot; ///< PNG of the last frame, written before closing
    SafeAreaInsets safeArea;
    /// While it returns true: fixed steps, as many as fit in ~30 ms a frame (the autoplayer, watched).
    std::function<bool()> fastForward = nullptr;
};

struct HeadlessOptions {
    int firstScene = 0;                    ///< build index to load first; -1: none
    double seconds = 0;                    ///< game seconds to run (with frames: whichever is longer)
    int frames = 0;                        ///< ticks to run
    int fps = 60;                          ///< frames drawn per second of game time
    std::optional<std::string> screenshot; ///< PNG of the last frame (drawing happens only with one)
    SafeAreaInsets safeArea;
};

/// Opens the window and runs until it is closed. Returns the process exit code.
int RunWindow(Engine& engine, const WindowOptions& options);
/// Runs fixed frames without a window. Returns the process exit code.
int RunHeadless(Engine& engine, const HeadlessOptions& options);

/// SDL events to the engine: mouse as touch 0, fingers as touches 1, 2, ...
/// (positions in drawable pixels, origin lower-left), window resizes to
/// Engine::SetScreenSize. Keeps which fingers are down between calls.
class SdlEvents {
  public:
    SdlEvents(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
        : engine_(engine), window_(window), renderer_(renderer) {}
    /// Handles one event; false when it asks the program to quit.
    bool Handle(const SDL_Event& e);
    /// Reads the drawable size and tells the engine if it changed.
    void SyncScreenSize();

  private:
    int FingerSlot(long long fingerId, bool create);
    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool mouseDown_ = false;
    static constexpr int kFingers = 10;
    long long fingers_[kFingers] = {};
    bool fingerUsed_[kFingers] = {};
};

} // namespace tp
