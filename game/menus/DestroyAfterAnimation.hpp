// DestroyAfterAnimation: attached to an animation state; removes the animated
// object once the state has played through (its length at its speed).
#pragma once

#include "engine/anim/Animator.hpp"

namespace tp {

class DestroyAfterAnimation : public StateMachineBehaviour {
  public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

} // namespace tp
