#include "engine/ads/AdNetwork.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"

namespace tp {
namespace {
std::unique_ptr<AdNetwork>& slot() {
    static std::unique_ptr<AdNetwork> n = std::make_unique<NullAdNetwork>();
    return n;
}
} // namespace

AdNetwork& AdNetwork::Get() {
    return *slot();
}
void AdNetwork::PauseGameSound(bool pause) {
    Engine* e = Engine::TryCurrent();
    auto* audio = e ? e->FindModule<AudioSystem>() : nullptr;
    if (!audio) return;
    if (pause) {
        soundWasPaused_ = audio->device().paused();
        audio->device().SetPaused(true);
    } else {
        audio->device().SetPaused(soundWasPaused_);
    }
}

void AdNetwork::Set(std::unique_ptr<AdNetwork> network) {
    slot() = network ? std::move(network) : std::make_unique<NullAdNetwork>();
}

} // namespace tp
