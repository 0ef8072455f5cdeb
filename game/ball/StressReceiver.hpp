// StressReceiver: an object that shakes with its trauma.
//
// Stress raises the trauma (0..1); every frame the object is offset by smooth
// noise scaled by trauma^TraumaExponent and the trauma drains by the frame's
// duration. Only the change of the offset is applied each frame, so the
// object's own movement is kept, and the last offset is taken off in full once
// the trauma is gone.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace tp {

class StressReceiver : public Behaviour {
  public:
    float _trauma = 0;                                 ///< current trauma, 0..1
    Vec3 _lastPosition;                                ///< position offset applied now, local units
    Vec3 _lastRotation;                                ///< rotation offset applied now, Euler degrees
    float TraumaExponent = 1;                          ///< shake = trauma ^ TraumaExponent
    Vec3 MaximumAngularShake{5, 5, 5};                 ///< degrees per axis at shake 1
    Vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f}; ///< world units per axis at shake 1

    /// Adds `Stress` to the trauma, clamped to [0, 1].
    void InduceStress(float Stress);

    void Update() override;
};

} // namespace tp
