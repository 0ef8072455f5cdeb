#include "engine/ads/AdCardSystem.hpp"

#include "engine/ads/AdNetwork.hpp"

namespace tp {

void AdCardSystem::OnLateFrame(float) {
    AdNetwork::Get().Tick(engine_);
}

} // namespace tp
