// `tidepop --data-dir DIR --dump-data`: the player's saved data, as the game sees it, on stdout.
#pragma once

#include <string>

namespace tp {

/// Starts the data store over the save files in `dataDir` (empty: the default folder), exactly as the
/// game does, and prints every value it holds as one JSON object on stdout. Returns the exit code (0).
int DumpData(const std::string& dataDir);

} // namespace tp
