// Setting: the settings screen. Each switch saves SETTING at once; the unpressable button of each pair
// marks the current choice. Music on restarts the menu music from its beginning, off stops it. Sound and
// vibration take effect where each sound or vibration checks its switch. The privacy button opens the
// maker's privacy-policy page (a build setting) in the browser.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class AudioSource;
class Button;

class Setting : public Behaviour {
  public:
    Ref<AudioSource> mainMenuMusic;
    Ref<Button> musicOn, musicOff;
    Ref<Button> soundOn, soundOff;
    Ref<Button> vibrationOn, vibrationOff;

    /// Sets the button states from the switches; the music is left as it is.
    void OnEnable() override;
    void MusicOnOff(bool state);
    void SoundOnOff(bool state);
    void VibrationOnOff(bool state);
    /// Opens the privacy-policy page.
    void URLtoFuckingQuorvex();
    bool Call(std::string_view op) override;

  private:
    static void Mark(const Ref<Button>& on, const Ref<Button>& off, bool state);
};

} // namespace tp
