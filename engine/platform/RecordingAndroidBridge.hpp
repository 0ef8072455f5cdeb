// RecordingAndroidBridge: an AndroidBridge that writes down every call.
//
// For tests: each call becomes one line, "FindClass org/x/Y", "GetStaticObjectField
// currentActivity", "CallObjectMethod getSystemService vibrator", "CallVoidMethod
// vibrate 100", and returns a fresh non-empty handle (1, 2, 3, ...), so a test
// can check both the order of the calls and which object each one was made on.
#pragma once

#include "engine/platform/AndroidBridge.hpp"

#include <vector>

namespace tp {

class RecordingAndroidBridge : public AndroidBridge {
  public:
    struct Call {
        std::string text; ///< "CallVoidMethod vibrate 100"
        Handle target;    ///< the object or class the call was made on (empty for FindClass)
        Handle result;    ///< what it returned (empty for CallVoidMethod)
    };
    std::vector<Call> calls;

    Handle FindClass(std::string_view className) override {
        return Record("FindClass " + std::string(className), {}, true);
    }
    Handle GetStaticObjectField(Handle cls, std::string_view field, std::string_view) override {
        return Record("GetStaticObjectField " + std::string(field), cls, true);
    }
    Handle CallObjectMethod(Handle obj, std::string_view method, std::string_view,
                            std::string_view arg) override {
        return Record("CallObjectMethod " + std::string(method) + " " + std::string(arg), obj, true);
    }
    void CallVoidMethod(Handle obj, std::string_view method, std::string_view, std::int64_t arg) override {
        Record("CallVoidMethod " + std::string(method) + " " + std::to_string(arg), obj, false);
    }

    /// The calls' texts, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.text);
        return out;
    }

  private:
    Handle Record(std::string text, Handle target, bool returns) {
        Handle result = returns ? Handle{++next_} : Handle{};
        calls.push_back({std::move(text), target, result});
        return result;
    }
    std::uint64_t next_ = 0;
};

} // namespace tp
