// AnchorButtonEnabler: makes the anchor button pressable or not, following the hub (PowerUpButtonEnabler).
#pragma once

#include "game/ball/PowerUpButtonEnabler.hpp"

namespace tp {

class AnchorButtonEnabler : public PowerUpButtonEnabler {
  public:
    Ref<Button> AnchorButton; ///< set with the scene

  protected:
    Ref<Button>& button() override { return AnchorButton; }
};

} // namespace tp
