// BonusButtonCaption: says what the bonus button offers and when.
//
// While the button is pressable: what a press gives ("WATCH A VIDEO, WIN A
// PRIZE"); while the five minutes run: "NEXT PRIZE IN" over the countdown that
// the cooldown shows; once they have passed with no video to show yet:
// "WAITING FOR A VIDEO"; with advertisements off, nothing (no prize comes).
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

#include <string>

namespace tp {

class GoldenPearlCoolDownManager;

class BonusButtonCaption : public Behaviour {
  public:
    // Set with the scene.
    Ref<Text> caption;
    Ref<GoldenPearlCoolDownManager> cooldown;

    static const std::string kReady, kWaiting, kNoVideo;

    void Update() override;
};

} // namespace tp
