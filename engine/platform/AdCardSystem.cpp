#include "engine/platform/AdCardSystem.hpp"

#include "engine/platform/SimulatedAdNetwork.hpp"

namespace tp {

void AdCardSystem::OnLateFrame(float) {
    if (auto* sim = dynamic_cast<SimulatedAdNetwork*>(&AdNetwork::Get())) sim->Tick(engine_);
}

} // namespace tp
