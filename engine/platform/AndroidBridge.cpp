#include "engine/platform/AndroidBridge.hpp"

namespace tp {

#ifdef __ANDROID__
AndroidBridge& JniAndroidBridgeInstance(); // JniAndroidBridge.cpp
#elif defined(__EMSCRIPTEN__)
AndroidBridge& WebAndroidBridgeInstance(); // backend/web/WebAndroidBridge.cpp
#endif

namespace {
AndroidBridge* g_override = nullptr;

AndroidBridge& PlatformBridge() {
#ifdef __ANDROID__
    return JniAndroidBridgeInstance();
#elif defined(__EMSCRIPTEN__)
    return WebAndroidBridgeInstance();
#else
    static DesktopAndroidBridge desktop;
    return desktop;
#endif
}
} // namespace

AndroidBridge& AndroidBridge::Current() {
    return g_override ? *g_override : PlatformBridge();
}

void AndroidBridge::Use(AndroidBridge* bridge) {
    g_override = bridge;
}

} // namespace tp
