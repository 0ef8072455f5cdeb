#include "app/Playback.hpp"

#include "engine/input/Input.hpp"
#include "engine/input/TouchScript.hpp"
#include "engine/object/Engine.hpp"
#include "game/core/Trace.hpp"
#include "game/scenes/Scenes.hpp"

#include "engine/platform/FileOps.hpp"

namespace tp {
namespace {

// A touch line is some 60 bytes: this is hours of touches, and far from what memory allows.
constexpr std::size_t kMaxInputBytes = std::size_t(64) << 20;

class ScriptFeeder : public Module {
  public:
    explicit ScriptFeeder(Engine& engine) : engine_(engine) {}
    int Order() const override { return -200; } // before Input turns its queue into touches
    void OnInput() override {
        script.QueueFrame(engine_.Module<Input>(), std::int64_t(engine_.clock().Frame()));
    }
    TouchScript script;

  private:
    Engine& engine_;
};

} // namespace

bool StartPlayback(const Options& options, Engine& engine, std::string& error, std::int64_t& lastInputFrame) {
    lastInputFrame = 0;
    if (options.seed) SeedGame(*options.seed);
    if (options.input) {
        std::string text, why;
        if (FileOps::ReadLimited(*options.input, kMaxInputBytes, text, why) != FileOps::ReadStatus::Ok) {
            error = "--input: " + why;
            return false;
        }
        TouchScript script;
        if (!script.Parse(text, why)) {
            error = "--input: " + *options.input + ": " + why;
            return false;
        }
        lastInputFrame = script.LastFrame();
        engine.Module<ScriptFeeder>().script = std::move(script);
    }
    if (options.trace && !Trace::Open(*options.trace)) {
        error = "--trace: cannot write " + *options.trace;
        return false;
    }
    return true;
}

} // namespace tp
