#include "game/menus/Setting.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/platform/Browser.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"

namespace tp {

void Setting::Mark(const Ref<Button>& on, const Ref<Button>& off, bool state) {
    if (auto* b = on.MustGet()) b->interactable = !state;
    if (auto* b = off.MustGet()) b->interactable = state;
}

void Setting::OnEnable() {
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    Mark(musicOn, musicOff, data->Music());
    Mark(soundOn, soundOff, data->Sound());
    Mark(vibrationOn, vibrationOff, data->Vibration());
}

void Setting::MusicOnOff(bool state) {
    DataContainer::instance->Music(state);
    DataContainer::instance->SaveSetting();
    if (auto* m = mainMenuMusic.MustGet()) {
        if (state)
            m->Play();
        else
            m->Stop();
    }
    Mark(musicOn, musicOff, state);
}

void Setting::SoundOnOff(bool state) {
    DataContainer::instance->Sound(state);
    DataContainer::instance->SaveSetting();
    Mark(soundOn, soundOff, state);
}

void Setting::VibrationOnOff(bool state) {
    DataContainer::instance->Vibration(state);
    DataContainer::instance->SaveSetting();
    Mark(vibrationOn, vibrationOff, state);
}

void Setting::URLtoFuckingQuorvex() {
    Browser::Open(TIDEPOP_PRIVACY_URL);
}

bool Setting::Call(std::string_view op) {
    if (op == "URLtoFuckingQuorvex")
        URLtoFuckingQuorvex();
    else
        return false;
    return true;
}

} // namespace tp
