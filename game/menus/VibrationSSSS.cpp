#include "game/menus/VibrationSSSS.hpp"

namespace tp {

AndroidBridge::Handle VibrationSSSS::playerActivityClass;
AndroidBridge::Handle VibrationSSSS::currentActivity;
AndroidBridge::Handle VibrationSSSS::vibrator;

namespace {
// The bridge the handles came from. A real run has one bridge for its whole
// life; a test that swaps in its own bridge gets handles of that bridge.
AndroidBridge* g_fetchedFrom = nullptr;

void FetchHandles(AndroidBridge& bridge) {
    VibrationSSSS::playerActivityClass = bridge.FindClass(VibrationSSSS::kPlayerActivityClass);
    VibrationSSSS::currentActivity = bridge.GetStaticObjectField(VibrationSSSS::playerActivityClass,
                                                                 "currentActivity", "Landroid/app/Activity;");
    VibrationSSSS::vibrator = bridge.CallObjectMethod(VibrationSSSS::currentActivity, "getSystemService",
                                                      "(Ljava/lang/String;)Ljava/lang/Object;", "vibrator");
    g_fetchedFrom = &bridge;
}
} // namespace

void VibrationSSSS::Vibrate(std::int64_t milliseconds) {
    AndroidBridge& bridge = AndroidBridge::Current();
    if (g_fetchedFrom != &bridge) FetchHandles(bridge);
    bridge.CallVoidMethod(vibrator, "vibrate", "(J)V", milliseconds);
}

} // namespace tp
