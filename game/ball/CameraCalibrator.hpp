// CameraCalibrator: fits the main camera to the rink once, when the scene starts.
//
// The view never shows more than the rink: a screen proportionally at least as
// wide as the rink shows its whole width (top and bottom cut), a narrower one
// its whole height (sides cut). The camera's position is left alone.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class SpriteRenderer;

class CameraCalibrator : public Behaviour {
  public:
    Ref<SpriteRenderer> rink; ///< the rink sprite; its world bounds drive the size

    void Awake() override;
    /// The fitted half-height for a screen of `screenAspect` (width / height) and a rink of w x h world
    /// units.
    static float HalfHeight(float screenAspect, float w, float h);
};

} // namespace tp
