// SIGTERM and SIGINT for runs without a window: a flag checked between frames, so the game can store what it
// must before the program ends.
#include "engine/backend/Backend.hpp"

#include "engine/input/AppLifecycle.hpp"
#include "engine/object/Engine.hpp"

#include <csignal>
#include <cstdio>

namespace tp {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    g_stopSignal = signal;
}

} // namespace

void CatchStopSignals() {
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
}

int StopSignal() {
    return int(g_stopSignal);
}

int EndByStopSignal(Engine& engine) {
    int signal = StopSignal();
    engine.Module<AppLifecycle>().Leaving();
    std::fprintf(stderr, "tidepop: ended by signal %d\n", signal);
    return 128 + signal;
}

} // namespace tp
