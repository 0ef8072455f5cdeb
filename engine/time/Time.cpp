#include "engine/time/Time.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tp {
namespace {
const Clock* g_clock = nullptr;
const double* g_fixedStepSeconds = nullptr;

const Clock& CurrentClock() {
    if (!g_clock) {
        std::fprintf(stderr, "no engine is running\n");
        std::abort();
    }
    return *g_clock;
}
} // namespace

std::int64_t SecondsToTicks(double seconds) {
    if (!(seconds > 0)) return 0;
    return std::llround(seconds * double(kTicksPerSecond));
}

void Time::Install(const Clock* clock, const double* fixedStepSeconds) {
    g_clock = fixedStepSeconds ? clock : nullptr;
    g_fixedStepSeconds = fixedStepSeconds;
}

float Time::deltaTime() {
    return CurrentClock().Delta();
}
double Time::time() {
    return CurrentClock().Now();
}
std::uint64_t Time::frameCount() {
    return CurrentClock().Frame();
}
float Time::fixedDeltaTime() {
    CurrentClock();
    return float(*g_fixedStepSeconds);
}

} // namespace tp
