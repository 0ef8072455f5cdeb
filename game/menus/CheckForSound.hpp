// CheckForSound: on an audio source that plays a sound when shown. Each time it is shown with sound off
// it clears the play-when-shown flag, so the source stays silent until the scene is loaded again (the
// flag is not set back when sound comes on).
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class CheckForSound : public Behaviour {
  public:
    void OnEnable() override;
};

} // namespace tp
