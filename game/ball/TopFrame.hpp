// TopFrame: the ceiling trigger; the first bubble to reach it ends the game.
//
// A bubble entering hides the ball and stops it, plays the game-over sound,
// wakes the menu-scene preloader (sceneLoaderGameobject) and 1.5 s later
// raises onGameoverActivated. Every entering bubble does so once more; the
// game manager listens only to the first. EndGame() is the same ending without
// a bubble (the pause panel's "End game").
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class TopFrame : public Behaviour {
  public:
    static constexpr float kGameOverDelay = 1.5f; ///< seconds from the entry to onGameoverActivated

    Ref<GameObject> sceneLoaderGameobject; ///< the menu-scene preloader, activated at game over

    void OnTriggerEnter2D(Collider2D& other) override;
    Routine GameOver();
    /// Ends the game as a bubble at the ceiling does.
    void EndGame();
    /// True once the game's ending has begun.
    bool reached = false;
};

} // namespace tp
