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

#include "engine/core/Math.hpp"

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

/// What a viewer's own controls hear. A viewer (a replay's) gives the engine no input at all: its window's
/// keys, presses and visibility come here instead, and its resizes only change the scale the engine's screen
/// is drawn at.
struct ViewerEvent {
    enum class Kind { Key, Press, Hidden, Shown };
    Kind kind = Kind::Key;
    int key = 0; ///< Kind::Key: the character typed (' ', '1', '2', '4', '8', ...)
    Vec2
        position; ///< Kind::Press: where a press was let go, in the engine's screen pixels, origin lower-left
};

struct ViewerOptions {
    std::string title = "Tidepop";
    int width = 0, height = 0;             ///< window size in screen points; 0: 9:16, fitted to the display
    double seconds = 0;                    ///< close after this much wall time; 0: when closed or done
    std::optional<std::string> screenshot; ///< PNG of the last frame, written before closing
    std::function<void(const ViewerEvent&)> onEvent;
    /// Runs one frame (its ticks and its drawing) for this much wall time.
    std::function<void(double seconds)> frame;
    /// True: the viewer is done. Natively the window closes; in the page the page leaves the replay
    /// (Module.leaveReplay(), or the page again without its fragment).
    std::function<bool()> done;
};

/// The program ends with `code` before any loop of frames (a refused option). The page shows why (the
/// program's stderr) and lets go of what it holds; natively stderr has said it all, and this does nothing.
void ProgramEnded(int code);

/// Opens the window and runs until it is closed. Returns the process exit code.
int RunWindow(Engine& engine, const WindowOptions& options);
/// Opens a window that shows the engine's screen, at its own size, scaled to fit (letterboxed), and runs
/// the viewer's frames until it is done or closed. Returns the process exit code.
int RunViewer(Engine& engine, const ViewerOptions& options);
/// Runs fixed frames without a window. Returns the process exit code.
int RunHeadless(Engine& engine, const HeadlessOptions& options);

/// From now on SIGTERM and SIGINT ask the run to end instead of killing it: loops without a window
/// (headless runs, the autoplayer) check StopSignal() between frames. The window's loop needs none: SDL
/// turns both signals into its quit event.
void CatchStopSignals();
/// The signal that asked the run to end, or 0.
int StopSignal();
/// Ends a run that a stop signal ended: tells the game it is leaving (AppLifecycle) and says so on stderr.
/// Returns the exit code of a program ended by that signal (128 + its number).
int EndByStopSignal(Engine& engine);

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
    /// A viewer's reading of an event (RunViewer): false when it is none of the viewer's; `quit` when it
    /// asks the program to end. Positions go through the renderer's logical size.
    static bool ViewerEventOf(const SDL_Event& e, const Engine& engine, ViewerEvent& out, bool& quit);
    /// Hands every pending event that is the viewer's to `onEvent`; false when one asks the program to end.
    static bool PumpViewerEvents(const Engine& engine,
                                 const std::function<void(const ViewerEvent&)>& onEvent);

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
