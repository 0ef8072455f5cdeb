// PowerUpButtonEnabler: makes a power-up's button pressable or not, following the hub.
//
// onButtonDisable (every launch, every anchor round) makes it unpressable;
// onButtonEnable, or AnchorButtonEnablerMethod() called from the scene, makes
// it pressable again. AnchorButtonEnabler and FireBallButtonEnabler are the
// two, each with the button reference the scene sets under its own name.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/ui/Widgets.hpp"

namespace tp {

class PowerUpButtonEnabler : public Behaviour {
  public:
    void Start() override;
    void Current_onButtonEnable();
    void Current_onButtonDisable();
    /// Does what hearing onButtonEnable does (for the scene to call).
    void AnchorButtonEnablerMethod();
    bool Call(std::string_view op) override;

  protected:
    /// The button this one makes pressable: the subclass's reference set with the scene.
    virtual Ref<Button>& button() = 0;
};

} // namespace tp
