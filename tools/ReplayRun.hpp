// ReplayRun: a shared game's payload played back on scratch saves (tidepop --replay-link, --replay-payload).
//
// The payload is decoded first; a refusal (damaged, too long, another rules version) plays nothing. A
// replay plays in a fresh engine on a scratch save folder of its own, so the viewer's saves stay as they
// were, byte for byte. Headless it runs to the game over and prints
//
//     replay score N
//     replay hash HEX
//     replay verified                  (or: replay not verified: REASON)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tp {

struct ReplayOutcome {
    int exitCode = 0;
    std::string refusal; ///< why the payload was refused ("" when it played)
    bool verified = false;
    int score = 0;
    std::uint64_t hash = 0;
    std::string reason; ///< why it is not verified
};

struct ReplayRunOptions {
    bool headless = true;
    bool print = true;                     ///< the lines above on stdout
    int windowWidth = 0, windowHeight = 0; ///< the viewer's window, screen points; 0: fitted to the display
    double seconds = 0;                    ///< the viewer: close after this much wall time (0: when closed)
};

ReplayOutcome RunReplay(const std::vector<std::uint8_t>& payload, const ReplayRunOptions& options);

} // namespace tp
