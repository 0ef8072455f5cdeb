// The desktop has no web page, so no page network: the game uses the simulated one.
#include "engine/ads/PlacementAdNetwork.hpp"

namespace tp {

std::unique_ptr<PlacementBridge> PagePlacements() {
    return nullptr;
}

} // namespace tp
