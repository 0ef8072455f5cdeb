// AnimatorRewind: puts the object's Animator back at its entry state whenever the object is hidden, so a
// screen opened again plays its animations from the start (the star row lights up afresh).
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class AnimatorRewind : public Behaviour {
  public:
    void OnDisable() override;
};

} // namespace tp
