// RunRecord: a recorded run (--record / --replay): how it started and every touch.
//
// The file is the touch format of --input with a header line before it and an
// end line after it:
//
//     {"tidepop_record": 1, "seed": 7, "screen": [1080, 1920], "scene": 0, "saves": {"SAVE1": "..."}}
//     {"frame": 10, "phase": "began", "x": 540, "y": 1500}
//     ...
//     {"end_frame": 5400}
//
// The header holds the seed, the screen in pixels, the first scene's build
// index and the save files as they were when the run began (so a replay starts
// from the same player data, wherever it runs). The end line is the number of
// frames the run lasted; a run that was killed has none, and its replay goes on
// a while past the last touch.
#pragma once

#include "engine/input/TouchScript.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tp {

class RunRecord {
  public:
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxHeaderBytes = 1u << 20; ///< the saves are small

    std::uint64_t seed = 0;
    int screenWidth = 1080, screenHeight = 1920; ///< pixels
    int scene = 0;                               ///< build index of the first scene
    std::optional<double> adInterval;            ///< seconds between interstitials; none: the default
    std::map<std::string, std::string> saves;    ///< file identifier to its bytes
    TouchScript touches;
    std::optional<std::int64_t> endFrame;

    /// Reads a whole record; on failure sets `error` ("line 3: ...").
    bool Parse(std::string_view text, std::string& error);
    /// The header line, newline included.
    std::string HeaderLine() const;
    /// One touch line in the --input format, newline included.
    static std::string TouchLine(std::int64_t frame, TouchPhase phase, int finger, float x, float y);
    static std::string EndLine(std::int64_t frame);
};

} // namespace tp
