// PauseMenu: stopping a game for a while.
//
// The system's back gesture (AppLifecycle's onBack: Escape, the Android back
// key, the browser's back in the installed page) and the program leaving the
// screen (onHidden) pause a running game: the engine stands still (no game
// time, physics, routines, animation or countdowns) and `panel` shows Resume
// and End game. Resume, or the back gesture again, goes on where the game
// stood; hiding never resumes. End game ends the game as a bubble at the
// ceiling does (TopFrame::EndGame), so the game manager's game over stores the
// results. Once the game's end has begun nothing pauses; the back gesture then
// hurries the game-over tally, and once the tally is done presses its back
// button.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

class GameManager;
class TopFrame;

class PauseMenu : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameObject> panel;        ///< the pause panel, hidden while the game runs
    Ref<TopFrame> topFrame;       ///< the ceiling: ends the game
    Ref<GameManager> gameManager; ///< tells whether the game is over
    Ref<GameObject> gameoverBest; ///< the game-over panels, for the back gesture after the game
    Ref<GameObject> gameoverNormal;

    void Pause();
    void Resume();
    void EndGame();
    bool IsPaused() const { return paused_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool Running() const;
    void Back();
    int backId_ = 0, hiddenId_ = 0;
    bool paused_ = false;
};

} // namespace tp
