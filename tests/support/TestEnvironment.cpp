// Every test runs without a screen or a sound card, whatever the caller's
// environment says (ctest's per-test ENVIRONMENT does not survive test discovery).
#include <cstdlib>

namespace {
struct HeadlessDrivers {
    HeadlessDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
} const g_headlessDrivers;
} // namespace
