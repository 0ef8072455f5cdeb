#include "game/field/LockBubbleUnlocker.hpp"

#include "engine/object/GameObject.hpp"
#include "game/field/NormalBubbleHandler.hpp"

namespace tp {

void LockBubbleUnlocker::Unlocked() {
    if (auto* bubble = gameObject().GetComponentInParent<NormalBubbleHandler>()) bubble->isLockBubble = false;
}

bool LockBubbleUnlocker::Call(std::string_view op) {
    if (op != "Unlocked") return false;
    Unlocked();
    return true;
}

} // namespace tp
