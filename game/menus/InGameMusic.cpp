#include "game/menus/InGameMusic.hpp"

#include "engine/object/GameObject.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "game/core/DataContainer.hpp"

#include <algorithm>

namespace tp {

void InGameMusic::Start() {
    if (!DataContainer::instance || !DataContainer::instance->Music()) return;
    player = GetComponent<AudioSource>();
    PlayNextSong();
}

void InGameMusic::PlayNextSong() {
    auto* source = player.Get();
    if (!source || music.empty()) return;
    // Switched off since: playing now would bring the music back against the player's choice.
    if (!DataContainer::instance || !DataContainer::instance->Music()) {
        paused_ = true;
        return;
    }
    // Four songs by design; a shorter list plays what it has rather than reading past its end.
    int last = std::min<int>(4, int(music.size())) - 1;
    const auto& song = music[std::size_t(Random::Engine().Int(0, last))];
    if (!song) return;
    // Follows the song playing from the sample it ends on, as the device plays it: game time drifts from a
    // device's clock, so starting it now would cut the last one short or leave a gap. The draw and the next
    // call stay on game time, where the shared random numbers are drawn the same in every replay.
    source->Queue(song);
    // An empty clip would reschedule itself every frame.
    if (song->length() > 0) Invoke("PlayNextSong", song->length());
}

void InGameMusic::Update() {
    if (!paused_) return;
    auto* source = player.Get();
    if (!source || !source->isPlaying() || !source->clip) return;
    paused_ = false;
    float left = source->clip->length() - source->time();
    Invoke("PlayNextSong", left > 0 ? left : 0);
}

bool InGameMusic::Call(std::string_view op) {
    if (op != "PlayNextSong") return false;
    PlayNextSong();
    return true;
}

} // namespace tp
