// The ball's animation controllers: its looks by fireball level, the "ready"
// pulse at home, and the anchor button's reminder wiggle ("onLerp").
#pragma once

#include "engine/anim/Animator.hpp"

#include <memory>

namespace tp {

/// Triggers "NormalBall", "FireBallLVL1", "MOFO" (level 2), "FireBallLVL3" swap the ball's sprite.
std::shared_ptr<const AnimatorController> BallLooksController();
/// Boolean "ReadyAnimationIdle": false pulses a halo at the ball's home, true hides it.
std::shared_ptr<const AnimatorController> ReadyAnimationController();
/// Trigger "onLerp": one wiggle of the anchor button, then back at rest.
std::shared_ptr<const AnimatorController> AnchorButtonController();

} // namespace tp
