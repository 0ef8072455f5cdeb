// LockBubbleUnlocker: on a bubble's lock child. The lock's "LockBreak"
// animation ends with the event "Unlocked", which lets ball hits count again.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class LockBubbleUnlocker : public Behaviour {
  public:
    /// Clears the lock of the bubble on this object or its nearest parent.
    void Unlocked();
    bool Call(std::string_view op) override;
};

} // namespace tp
