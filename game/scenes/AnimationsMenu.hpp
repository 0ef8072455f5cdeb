// The menu scene's animation controllers.
#pragma once

#include "engine/anim/Animator.hpp"

#include <memory>

namespace tp {

/// Boolean "Loop": true pulses the bonus button to draw the eye, false holds it at rest.
std::shared_ptr<const AnimatorController> BonusButtonController();

} // namespace tp
