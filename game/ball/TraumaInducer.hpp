// TraumaInducer: a shock that stresses every shakeable object near it.
//
// Shake() waits Delay seconds, then gives every StressReceiver on an active
// object within Range (world units, 3D) the stress MaximumStress x (1 - f^2),
// f = distance / Range. Several shakes add up (each receiver clamps at 1).
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class TraumaInducer : public Behaviour {
  public:
    float Delay = 1;            ///< seconds of game time before the hand-out
    float MaximumStress = 0.6f; ///< stress at distance 0
    float Range = 45;           ///< world units; farther receivers get nothing

    /// Starts Shake() on this inducer.
    void GoShake();
    /// The shake routine: wait, then one hand-out.
    Routine Shake();

    bool Call(std::string_view op) override;
};

} // namespace tp
