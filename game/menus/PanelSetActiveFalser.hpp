// PanelSetActiveFalser: closes the panel an animated object sits in.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class PanelSetActiveFalser : public Behaviour {
  public:
    /// Sets "Idle" on the object's own Animator and hides its parent (the panel).
    void PanelTurnOff();
    bool Call(std::string_view op) override;
};

} // namespace tp
