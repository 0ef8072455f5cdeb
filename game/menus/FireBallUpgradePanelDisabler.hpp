// FireBallUpgradePanelDisabler: on the level-up animation; its clip ends by calling ParentSetActiveFalse,
// which closes the level-up panel.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class GameObject;

class FireBallUpgradePanelDisabler : public Behaviour {
  public:
    /// The level-up panel that holds this object.
    Ref<GameObject> _1;

    void ParentSetActiveFalse();
    bool Call(std::string_view op) override;
};

} // namespace tp
