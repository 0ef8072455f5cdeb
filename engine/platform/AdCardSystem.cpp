#include "engine/platform/AdCardSystem.hpp"

#include "engine/platform/AdNetwork.hpp"

namespace tp {

void AdCardSystem::OnLateFrame(float) {
    AdNetwork::Get().Tick(engine_);
}

} // namespace tp
