// ReplayRun: a shared game's payload played back on scratch saves (tidepop --replay-link, --replay-payload).
//
// The payload is decoded first; a refusal (damaged, too long, another rules version) plays nothing: it is
// said on stderr (and, in the viewer, shown instead of the game). A
// replay plays in a fresh engine on a scratch save folder of its own, so the viewer's saves stay as they
// were, byte for byte. In a window it plays in the viewer (ReplayViewer); headless it runs to the game over
// and prints
//
//     replay score N
//     replay hash HEX
//     replay verified                  (or: replay not verified: REASON)
#pragma once

#include <cstdint>
#include <optional>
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
    std::string option = "--replay-payload"; ///< named in a refusal on stderr: "tidepop: OPTION: REASON"
    bool headless = true;
    bool print = true;                     ///< the lines above on stdout
    int windowWidth = 0, windowHeight = 0; ///< the viewer's window, screen points; 0: fitted to the display
    double seconds = 0;                    ///< the viewer: close after this much wall time (0: when closed)
    std::optional<std::string> screenshot; ///< the viewer: PNG of its last frame
};

ReplayOutcome RunReplay(const std::vector<std::uint8_t>& payload, const ReplayRunOptions& options);
/// A link or payload that cannot be played: says why on stderr and, in a window, shows it in the viewer.
/// Returns the exit code (2).
int RefuseReplay(const std::string& why, const ReplayRunOptions& options);

} // namespace tp
