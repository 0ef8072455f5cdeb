#include "game/ball/StressReceiver.hpp"

#include "engine/core/PerlinNoise.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/Time.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

void StressReceiver::InduceStress(float Stress) {
    _trauma = std::clamp(_trauma + Stress, 0.0f, 1.0f);
}

void StressReceiver::Update() {
    float shake = std::pow(_trauma, TraumaExponent);
    Transform& t = transform();
    if (shake > 0) {
        Vec3 p0 = _lastPosition, r0 = _lastRotation;
        float b = 25.0f * float(Time::time());
        auto channel = [b](float a) { return 2.0f * PerlinNoise::Sample(a, b) - 1.0f; };
        _lastPosition = Vec3{MaximumTranslationShake.x * channel(0), MaximumTranslationShake.y * channel(1),
                             MaximumTranslationShake.z * channel(2)} *
                        shake;
        _lastRotation = Vec3{MaximumAngularShake.x * channel(3), MaximumAngularShake.y * channel(4),
                             MaximumAngularShake.z * channel(5)} *
                        shake;
        t.SetLocalPosition(t.localPosition() + (_lastPosition - p0));
        t.SetLocalEulerAngles(t.localEulerAngles() + _lastRotation - r0);
        _trauma = std::clamp(_trauma - Time::deltaTime(), 0.0f, 1.0f);
    } else if (_lastPosition.SqrMagnitude() >= 1e-10f || _lastRotation.SqrMagnitude() >= 1e-10f) {
        t.SetLocalPosition(t.localPosition() - _lastPosition);
        t.SetLocalEulerAngles(t.localEulerAngles() - _lastRotation);
        _lastPosition = {};
        _lastRotation = {};
    }
}

} // namespace tp
