// buttonSoundAndVibration: the common feedback of a button press, and the play button's hand-over.
//
// Sits on the button-feedback object, whose audio source holds the click. VibrateAndSound() clicks while
// sound is on and vibrates 100 ms while vibration is on; PlayTheAd() passes the play button's press to
// the advertisement gate on "MyAdNetworkAdObj".
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class buttonSoundAndVibration : public Behaviour {
  public:
    void VibrateAndSound();
    void PlayTheAd();
    bool Call(std::string_view op) override;
};

} // namespace tp
