// The command line's autoplayer, record and replay runs (tools/Session), and the hash of a plain run.
#pragma once

#include "app/Options.hpp"

#include <optional>

namespace tp {

class Engine;

/// Runs --bot / --record / --replay when one is given (its exit code); nullopt when none is.
std::optional<int> RunSessionCommand(const Options& options);
/// Prints the state hash line of a finished run (--hash on a plain or --input run).
void PrintStateHash(const Engine& engine);

} // namespace tp
