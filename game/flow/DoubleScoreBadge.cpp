#include "game/flow/DoubleScoreBadge.hpp"

#include "game/core/DataContainer.hpp"

namespace tp {

void DoubleScoreBadge::Refresh() {
    const DataContainer* d = DataContainer::instance.Get();
    const bool on = d && d->X2Score();
    if (GameObject* b = badge.Get(); b && b->activeSelf() != on) b->SetActive(on);
}

} // namespace tp
