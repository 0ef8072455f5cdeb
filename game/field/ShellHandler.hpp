// ShellHandler: a shell released by a bubble.
//
// It rests 0.7 s where it was placed, then flies in 0.5 s to the viewport
// point (0.05, 0.92), near the shell counter, fading from alpha 1 to 0.01 in
// 34 steps of 0.01 s. Entering the trigger area of the object tagged
// "ShellReciever" counts it once (GameManager::Shell + 1), plays the
// receiver's sound when sound is on, and removes it. A shell still on its way when
// the game ends is landed by the game manager (Collectable::Collect) before the results are stored.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "game/core/Collectable.hpp"

namespace tp {

class GameManager;

class ShellHandler : public Behaviour, public Collectable {
  public:
    float moveTime = 0;        ///< seconds into the flight
    float moveDuration = 0.5f; ///< seconds of flight
    Vec3 startShellPosition;
    Vec3 endShellPosition; ///< world point under the viewport point (0.05, 0.92)
    Ref<GameManager> gameManager;

    Routine Mover();
    Routine Fader();

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    /// Counts the shell now, as if it had reached the counter (once), and removes it. The game's end
    /// lands every shell still on its way, so the shells shown and the shells stored agree.
    void Collect() override;

  private:
    bool collected_ = false; ///< two receiver shapes in one step must not count it twice
};

} // namespace tp
