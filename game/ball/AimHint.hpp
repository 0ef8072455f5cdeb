// AimHint: the first game's lesson. Until the player's first launch a finger, drawn over the waiting ball,
// drags away from it with a line of dots behind, and a caption says "Drag to aim, lift to launch". The
// first launch (not an anchor round: the ball is hidden then) takes it away for good and saves that in
// the player's HINTS record. Its objects are marked ScreenOnly: a player who sees it plays the same game.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

#include <vector>

namespace tp {

class AimHint : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameObject> ball;
    Ref<GameObject> finger;            ///< its sprite's fingertip at the transform's position plus `tip`
    std::vector<Ref<GameObject>> dots; ///< shown one after another along the line from the ball
    Ref<GameObject> caption;           ///< the words, on the interface
    Vec2 drag{-14, -24};               ///< world units from the ball to where the finger lifts
    Vec2 tip{0, -5};                   ///< from the fingertip to the finger sprite's centre
    float cycleSeconds = 2.6f;         ///< one drag, the lift and a rest

    void Start() override;
    void Update() override;
    void Current_onButtonDisable();
    bool Call(std::string_view op) override;

    /// Shown now: the player has not launched yet.
    bool showing() const { return showing_; }

  private:
    void Show(bool on);
    bool showing_ = false;
    double startedAt_ = 0;
};

} // namespace tp
