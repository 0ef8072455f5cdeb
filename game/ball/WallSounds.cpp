#include "game/ball/WallSounds.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/core/DataContainer.hpp"

namespace tp {

void WallSounds::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag("Ball")) return;
    DataContainer* d = DataContainer::instance.Get();
    if (!d || !d->Sound()) return;
    if (auto* audio = other->GetComponent<AudioSource>()) {
        audio->Play();
        audio->pitch += kPitchStep;
    }
}

} // namespace tp
