// ReplayViewer: a shared game played back in a window (natively) or the page's canvas (the same code in
// the browser), with its own controls: pause, 1x/2x/4x/8x, and at the end the final score with its
// verdict and "Play Tidepop". The game takes no input from the viewer: presses and keys go to the controls
// (game/scenes' ReplayOverlay) before anything could reach the game's Input, and a hidden window pauses the
// viewer without telling the game.
//
//     ReplayViewer viewer(engine, &replay, "");   // or (engine, nullptr, why) for a refused link
//     RunViewer(engine, viewer.Options());
#pragma once

#include "engine/backend/Backend.hpp"
#include "game/scenes/ReplayOverlay.hpp"

#include <string>

namespace tp {

class Engine;
class GameReplay;

class ReplayViewer {
  public:
    /// `replay` has begun already (null: a refused link, whose reason `refusal` shows instead).
    ReplayViewer(Engine& engine, GameReplay* replay, std::string refusal);

    void OnEvent(const ViewerEvent& e);
    /// One displayed frame of `seconds`: as many of the game's frames as the speed asks, the last drawn.
    void Frame(double seconds);
    bool done() const { return leave_; }
    bool paused() const { return userPaused_ || hidden_; }
    int speed() const { return speed_; }
    bool verdictShown() const { return verdictShown_; }
    const ReplayOverlay& overlay() const { return overlay_; }
    /// The backend's options, wired to this viewer.
    ViewerOptions Options();

    void SetSpeed(int speed);
    void TogglePause();

  private:
    void Press(Vec2 screen);
    bool Hit(const Button* button, Vec2 screen) const;
    bool TallyDone() const;
    void CheckEnd();

    Engine& engine_;
    GameReplay* replay_;
    ReplayOverlay overlay_;
    int speed_ = 1;
    bool userPaused_ = false, hidden_ = false, leave_ = false, verdictShown_ = false;
    double sinceEnd_ = 0; ///< game seconds since the game over, for a tally that never ends
};

} // namespace tp
