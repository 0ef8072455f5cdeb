// The command line's shared links: --share-link prints the last finished game's, --replay-link and
// --replay-payload play one back (tools/ReplayRun).
#pragma once

#include "app/Options.hpp"

#include <optional>

namespace tp {

/// Runs --share-link / --replay-link / --replay-payload when one is given (its exit code); nullopt when none
/// is.
std::optional<int> RunShareCommand(const Options& options);

} // namespace tp
