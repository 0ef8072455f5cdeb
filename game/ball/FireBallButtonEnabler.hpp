// FireBallButtonEnabler: makes the fireball button pressable or not, following the hub
// (PowerUpButtonEnabler).
#pragma once

#include "game/ball/PowerUpButtonEnabler.hpp"

namespace tp {

class FireBallButtonEnabler : public PowerUpButtonEnabler {
  public:
    Ref<Button> fireBallButton; ///< set with the scene

  protected:
    Ref<Button>& button() override { return fireBallButton; }
};

} // namespace tp
