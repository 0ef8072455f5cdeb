// Playback: what --seed, --input and --trace add to a run.
//
// StartPlayback seeds the game, opens the trace (written line by line, so
// nothing is lost at exit) and installs a module that
// feeds the touch script into Input at the start of each frame (before Input
// reads its queue), so the script's touches take the same path as a finger's.
// Frame F of the script is the F-th frame the engine runs.
#pragma once

#include "app/Options.hpp"

#include <cstdint>
#include <string>

namespace tp {

class Engine;

/// Returns false (with `error`) when the input cannot be read or parsed or the trace cannot be written.
/// `lastInputFrame` is the frame of the input's last touch (0 without input).
bool StartPlayback(const Options& options, Engine& engine, std::string& error, std::int64_t& lastInputFrame);

} // namespace tp
