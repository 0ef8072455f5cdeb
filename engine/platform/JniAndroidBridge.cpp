// The Android bridge over JNI, through the JNI environment SDL keeps for its
// main thread. Compiled only for Android.
#ifdef __ANDROID__

#include "engine/platform/AndroidBridge.hpp"
#include "engine/platform/Log.hpp"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

namespace tp {
namespace {

class JniAndroidBridge : public AndroidBridge {
  public:
    Handle FindClass(std::string_view className) override {
        JNIEnv* env = Env();
        if (!env) return {};
        jclass cls = env->FindClass(std::string(className).c_str());
        return Keep(env, cls);
    }

    Handle GetStaticObjectField(Handle cls, std::string_view field, std::string_view signature) override {
        JNIEnv* env = Env();
        if (!env || !cls) return {};
        auto c = static_cast<jclass>(Object(cls));
        jfieldID id = env->GetStaticFieldID(c, std::string(field).c_str(), std::string(signature).c_str());
        if (Failed(env) || !id) return {};
        return Keep(env, env->GetStaticObjectField(c, id));
    }

    Handle CallObjectMethod(Handle obj, std::string_view method, std::string_view signature,
                            std::string_view arg) override {
        JNIEnv* env = Env();
        if (!env || !obj) return {};
        jobject o = Object(obj);
        jmethodID id = Method(env, o, method, signature);
        if (!id) return {};
        jstring s = env->NewStringUTF(std::string(arg).c_str());
        if (Failed(env)) return {};
        jobject result = env->CallObjectMethod(o, id, s);
        env->DeleteLocalRef(s);
        return Keep(env, result);
    }

    void CallVoidMethod(Handle obj, std::string_view method, std::string_view signature,
                        std::int64_t arg) override {
        JNIEnv* env = Env();
        if (!env || !obj) return;
        jobject o = Object(obj);
        jmethodID id = Method(env, o, method, signature);
        if (!id) return;
        env->CallVoidMethod(o, id, jlong(arg));
        Failed(env);
    }

  private:
    static JNIEnv* Env() { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }
    static jobject Object(Handle h) { return reinterpret_cast<jobject>(static_cast<std::uintptr_t>(h.id)); }

    // A Java exception left pending would abort the next JNI call: clear it and
    // report it as an empty result.
    static bool Failed(JNIEnv* env) {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionClear();
        Log::Warning("Android bridge: the call raised a Java exception");
        return true;
    }

    // Handles outlive the JNI frame: they are global references, kept for the
    // life of the app (the game fetches a few, once).
    static Handle Keep(JNIEnv* env, jobject local) {
        if (Failed(env) || !local) return {};
        jobject global = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        return Handle{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(global))};
    }

    static jmethodID Method(JNIEnv* env, jobject o, std::string_view method, std::string_view signature) {
        jclass c = env->GetObjectClass(o);
        jmethodID id = env->GetMethodID(c, std::string(method).c_str(), std::string(signature).c_str());
        env->DeleteLocalRef(c);
        return Failed(env) ? nullptr : id;
    }
};

} // namespace

AndroidBridge& JniAndroidBridgeInstance() {
    static JniAndroidBridge bridge;
    return bridge;
}

} // namespace tp

#endif
