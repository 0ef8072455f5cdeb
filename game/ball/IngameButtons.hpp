// IngameButtons: the handlers of the two power-up buttons.
//
// The anchor button starts an anchor round: the ball hides, the markers show,
// one anchor is spent and saved, and both power-up buttons are disabled. The
// fireball button gives the waiting ball the power of the player's fireball
// level (2, 3 or 4) and its look until the ball next comes home. When the
// anchor leaves through the floor, onEnableBall shows the ball again. A press with none of the power-up
// left runs its notice, which says where to get more.
#pragma once

#include "engine/anim/Animator.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace tp {

class IngameButtons : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameObject> anchorMarker; ///< "AnchorMarker", inactive outside an anchor round
    Ref<GameObject> ball;
    Ref<Text> fireBallAmount;
    Ref<Text> anchorAmount;
    Ref<Animator> noAnchors;   ///< a notice with the "Run" trigger; may be empty
    Ref<Animator> noFireBalls; ///< likewise

    void Start() override;
    void Current_onEnableBall();
    /// Bound to the anchor button; the pressed button is not used.
    void ActivateAnchorRound(Button* button);
    /// Bound to the fireball button.
    void AtiveFireBall();
    bool Call(std::string_view op) override;
};

} // namespace tp
