// FireBallButtonEnabler: makes the fireball button pressable or not, following the hub.
//
// onButtonDisable (every launch, every anchor round) makes it unpressable;
// onButtonEnable, or AnchorButtonEnablerMethod() called from the scene, makes
// it pressable again.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/ui/Widgets.hpp"

namespace tp {

class FireBallButtonEnabler : public Behaviour {
  public:
    Ref<Button> fireBallButton; ///< set with the scene

    void Start() override;
    void Current_onButtonEnable();
    void Current_onButtonDisable();
    /// Does what hearing onButtonEnable does (for the scene to call).
    void AnchorButtonEnablerMethod();
    bool Call(std::string_view op) override;
};

} // namespace tp
