// MusicChecker: on an audio source that plays music when shown; each time it is shown it re-reads
// SETTING and stops the source while music is off.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class MusicChecker : public Behaviour {
  public:
    void OnEnable() override;
};

} // namespace tp
