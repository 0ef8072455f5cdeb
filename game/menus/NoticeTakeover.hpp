// NoticeTakeover: attached to a notice's showing state; a notice that shows sends away every sibling
// notice still showing, at once, so two notices at the same spot never draw over each other: the newer
// replaces the older ("Done!" after "Not enough pearls", or the other way round).
#pragma once

#include "engine/anim/Animator.hpp"

namespace tp {

class NoticeTakeover : public StateMachineBehaviour {
  public:
    /// The sibling's state that counts as showing, and the trigger that hides it.
    std::string showing = "Show";
    std::string hide = "Hide";
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

} // namespace tp
