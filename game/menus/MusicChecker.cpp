#include "game/menus/MusicChecker.hpp"

#include "engine/object/GameObject.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/core/DataContainer.hpp"

namespace tp {

void MusicChecker::OnEnable() {
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    data->LoadSetting();
    if (!data->Music())
        if (auto* s = GetComponent<AudioSource>()) s->Stop();
}

} // namespace tp
