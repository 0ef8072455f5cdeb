#include "game/ball/TraumaInducer.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "game/ball/StressReceiver.hpp"

#include <algorithm>

namespace tp {

void TraumaInducer::GoShake() {
    StartCoroutine(Shake());
}

Routine TraumaInducer::Shake() {
    co_await Wait{Delay};
    Vec3 here = transform().position();
    // Disabled receivers count too: they keep the stress for when they are enabled.
    for (StressReceiver* r : Engine::Current().FindObjectsOfType<StressReceiver>()) {
        float d = Vec3::Distance(here, r->transform().position());
        if (d > Range) continue;
        float f = std::clamp(d / Range, 0.0f, 1.0f);
        r->InduceStress(MaximumStress * (1 - f * f));
    }
}

bool TraumaInducer::Call(std::string_view op) {
    if (op == "GoShake") return GoShake(), true;
    return false;
}

} // namespace tp
