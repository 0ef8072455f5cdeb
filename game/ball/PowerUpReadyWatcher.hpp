// PowerUpReadyWatcher: the play scene's binding that makes the power-up buttons
// pressable again once the ball can be aimed.
//
// After every onButtonDisable (a launch, an anchor round) it waits for the
// first frame in which the ball is shown and takes touches again, then raises
// the hub's ButtonEnable() once. The buttons start disabled, and the first
// ButtonEnable comes when the first row has risen.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

class PowerUpReadyWatcher : public Behaviour {
  public:
    Ref<GameObject> ball; ///< set with the scene

    void Start() override;
    void Update() override;
    void Current_onButtonDisable() { waiting = true; }

    bool waiting = true; ///< buttons disabled, ball not ready yet (so too while the first row rises)
};

} // namespace tp
