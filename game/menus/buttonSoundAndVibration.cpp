#include "game/menus/buttonSoundAndVibration.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "game/core/DataContainer.hpp"
#include "game/flow/MyAdNetworkAd.hpp"
#include "game/menus/VibrationSSSS.hpp"

namespace tp {

void buttonSoundAndVibration::VibrateAndSound() {
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    if (data->Sound())
        if (auto* click = GetComponent<AudioSource>()) click->Play();
    if (data->Vibration()) VibrationSSSS::Vibrate(100);
}

void buttonSoundAndVibration::PlayTheAd() {
    if (GameObject* obj = GameObject::Find("MyAdNetworkAdObj"))
        if (auto* ad = obj->GetComponent<MyAdNetworkAd>()) ad->CheckAdAndLoadPlayScene();
}

bool buttonSoundAndVibration::Call(std::string_view op) {
    if (op == "VibrateAndSound") {
        VibrateAndSound();
        return true;
    }
    if (op == "PlayTheAd") {
        PlayTheAd();
        return true;
    }
    return false;
}

} // namespace tp
