// WallSounds: a side wall that plays the ball's bounce, a little higher each time.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class WallSounds : public Behaviour {
  public:
    static constexpr float kPitchStep = 0.05f; ///< added to the ball's pitch per bounce; no upper limit

    void OnCollisionEnter2D(const Collision2D& collision) override;
};

} // namespace tp
