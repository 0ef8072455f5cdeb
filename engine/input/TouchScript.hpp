// TouchScript: touches written down as JSON lines, played back through Input.
//
// One touch event per line, in frame order (frame 1 is the first frame run):
//
//     {"frame": 10, "phase": "began", "x": 540, "y": 1500}
//     {"frame": 12, "phase": "moved", "x": 300, "y": 900}
//     {"frame": 20, "phase": "ended", "x": 300, "y": 900}
//
// x and y are screen pixels with the origin at the lower-left corner. Phases:
// "began", "moved", "stationary" (the finger stays where it is: nothing to
// queue), "ended" and "cancelled". An optional "finger" (0..9, default 0)
// names the finger. A line of the system's instead of a touch names it and
// nothing else: {"frame": 40, "system": "back"} (the back gesture) or
// {"frame": 40, "system": "hidden"} (the program left the screen); both are
// queued through Input (Input::Back, Input::Hidden). Blank lines are skipped; any other line that is not
// exactly such an object (unknown keys, wrong types, frames going backwards,
// lines over kMaxLineBytes) makes Parse fail with the line number, and
// nothing is played.
//
//     TouchScript script;
//     std::string error;
//     if (!script.Parse(text, error)) ...
//     // before each frame:
//     script.QueueFrame(engine.Module<Input>(), engine.clock().Frame() + 1);
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

/// A JSON whole number from lo to hi (both included) into `out`; false for anything else,
/// including numbers beyond the 64-bit range. Shared by the touch and replay file readers.
bool JsonWholeInRange(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out);

class TouchScript {
  public:
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr std::size_t kMaxBytes = 64u << 20; ///< whole script
    static constexpr std::int64_t kMaxFrame = 1'000'000'000;
    static constexpr double kMaxCoordinate = 1e6; ///< pixels, either sign

    enum class System { None, Back, Hidden };
    struct Entry {
        std::int64_t frame;
        TouchPhase phase;
        int finger;
        Vec2 position;                ///< screen pixels, origin lower-left
        System system = System::None; ///< a request of the system's instead of a touch
    };
    /// The line of a system request, as Parse reads it (with its line end).
    static std::string SystemLine(std::int64_t frame, System system);

    /// Reads a whole script; on failure sets `error` ("line 3: ...") and keeps no entries.
    bool Parse(std::string_view text, std::string& error);
    const std::vector<Entry>& entries() const { return entries_; }
    /// The frame of the last entry, 0 for an empty script.
    std::int64_t LastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }

    /// Queues into `input` every entry of `frame` (and any earlier one not yet queued).
    void QueueFrame(Input& input, std::int64_t frame);

  private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

} // namespace tp
