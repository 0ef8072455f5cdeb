// VibrationSSSS: one-shot vibrations of the phone.
//
// Reaches the Android vibrator through the AndroidBridge. The handles (the
// activity class, the running activity, the vibrator service) are fetched
// once, on first use, and kept for the run. Callers check the player's
// vibration switch themselves; this class never looks at it.
#pragma once

#include "engine/platform/AndroidBridge.hpp"

#include <cstdint>

namespace tp {

class VibrationSSSS {
  public:
    /// The host app's activity class; it keeps the running activity in a static field "currentActivity".
    static constexpr const char* kPlayerActivityClass = "org/tidepop/app/TidepopActivity";

    static AndroidBridge::Handle playerActivityClass;
    static AndroidBridge::Handle currentActivity;
    static AndroidBridge::Handle vibrator;

    /// Vibrates once for `milliseconds` ms.
    static void Vibrate(std::int64_t milliseconds);
    static bool isAndroid() { return true; }
};

} // namespace tp
