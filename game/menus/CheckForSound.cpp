#include "game/menus/CheckForSound.hpp"

#include "engine/object/GameObject.hpp"

#include "engine/audio/AudioSource.hpp"
#include "game/core/DataContainer.hpp"

namespace tp {

void CheckForSound::OnEnable() {
    auto* data = DataContainer::instance.Get();
    if (data && !data->Sound())
        if (auto* s = GetComponent<AudioSource>()) s->playOnAwake = false;
}

} // namespace tp
