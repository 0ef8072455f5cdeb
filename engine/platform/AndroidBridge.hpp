// AndroidBridge: the few calls the game makes into the Android runtime.
//
// The game reaches Android services (the vibrator) through four calls: find a
// class, read a static object field, call an object method with one string,
// call a method with one 64-bit integer. Objects come back as opaque handles;
// an empty handle means the runtime had nothing to give (no activity, no
// service, an exception it raised), and a call on an empty handle does
// nothing. Signatures are JNI type signatures ("(J)V").
//
//     AndroidBridge& b = AndroidBridge::Current();
//     auto cls = b.FindClass("org/tidepop/app/TidepopActivity");
//     auto act = b.GetStaticObjectField(cls, "currentActivity", "Landroid/app/Activity;");
//
// Current() is the JNI bridge on Android (through SDL's JNI environment) and a
// bridge that does nothing elsewhere. Tests install a RecordingAndroidBridge
// with Use() to see the calls. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tp {

class AndroidBridge {
  public:
    /// An object of the Android runtime; 0 is empty.
    struct Handle {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        bool operator==(const Handle&) const = default;
    };

    virtual ~AndroidBridge() = default;

    /// A class by its JNI name ("org/tidepop/app/TidepopActivity").
    virtual Handle FindClass(std::string_view className) = 0;
    /// The value of a static object field of `cls`.
    virtual Handle GetStaticObjectField(Handle cls, std::string_view field, std::string_view signature) = 0;
    /// `obj.method(arg)` returning an object.
    virtual Handle CallObjectMethod(Handle obj, std::string_view method, std::string_view signature,
                                    std::string_view arg) = 0;
    /// `obj.method(arg)` returning nothing, `arg` passed as a Java long.
    virtual void CallVoidMethod(Handle obj, std::string_view method, std::string_view signature,
                                std::int64_t arg) = 0;

    /// The bridge in use: the platform's own unless Use() replaced it.
    static AndroidBridge& Current();
    /// Replaces the bridge (tests); nullptr goes back to the platform's own. Not owned.
    static void Use(AndroidBridge* bridge);
};

/// Off Android: every call does nothing and returns an empty handle.
class DesktopAndroidBridge : public AndroidBridge {
  public:
    Handle FindClass(std::string_view) override { return {}; }
    Handle GetStaticObjectField(Handle, std::string_view, std::string_view) override { return {}; }
    Handle CallObjectMethod(Handle, std::string_view, std::string_view, std::string_view) override {
        return {};
    }
    void CallVoidMethod(Handle, std::string_view, std::string_view, std::int64_t) override {}
};

} // namespace tp
