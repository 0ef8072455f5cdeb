// The Android bridge in the browser: the one Android service the game asks
// for, the vibrator, answered by navigator.vibrate(ms) where the browser has
// it. The game looks the vibrator up through the activity as on a phone; the
// bridge hands out stand-in handles for the activity and the vibrator, and
// an empty handle for the vibrator where there is no navigator.vibrate, so
// the call does nothing there.
#include "engine/platform/AndroidBridge.hpp"

#include <emscripten.h>

namespace tp {
namespace {

// (JavaScript's strict comparisons would not survive clang-format: `in` and `!!` instead)
EM_JS(int, tidepop_can_vibrate, (), { return 'vibrate' in navigator && !!navigator.vibrate ? 1 : 0; });
EM_JS(void, tidepop_vibrate, (double ms), {
    if (Module.tidepop) Module.tidepop.vibrations.push(ms);
    // Before the first tap the browser refuses, with a console warning each time.
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
        navigator.vibrate(ms);
    } catch (e) {
        // a browser that refuses (no user gesture yet) has simply not vibrated
    }
});

class WebAndroidBridge : public AndroidBridge {
  public:
    Handle FindClass(std::string_view className) override {
        return className == "org/tidepop/app/TidepopActivity" ? kActivityClass : Handle{};
    }
    Handle GetStaticObjectField(Handle cls, std::string_view field, std::string_view) override {
        return cls == kActivityClass && field == "currentActivity" ? kActivity : Handle{};
    }
    Handle CallObjectMethod(Handle obj, std::string_view method, std::string_view,
                            std::string_view arg) override {
        bool vibrator = obj == kActivity && method == "getSystemService" && arg == "vibrator";
        return vibrator && tidepop_can_vibrate() ? kVibrator : Handle{};
    }
    void CallVoidMethod(Handle obj, std::string_view method, std::string_view signature,
                        std::int64_t arg) override {
        if (obj == kVibrator && method == "vibrate" && signature == "(J)V" && arg > 0)
            tidepop_vibrate(double(arg));
    }

  private:
    static constexpr Handle kActivityClass{1}, kActivity{2}, kVibrator{3};
};

} // namespace

AndroidBridge& WebAndroidBridgeInstance() {
    static WebAndroidBridge bridge;
    return bridge;
}

} // namespace tp
