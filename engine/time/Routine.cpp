#include "engine/time/Routine.hpp"

#include "engine/time/Time.hpp"

#include <cmath>

namespace tp {

coro::suspend_always Routine::promise_type::await_transform(Wait w) {
    nextFrame = false;
    // Waits are given as floats: 0.1f is 0.1000000015 s. Rounding to whole
    // microseconds first makes a wait of 0.1f last exactly six 60 Hz frames.
    waitTicks = SecondsToTicks(std::round(double(w.seconds) * 1e6) / 1e6);
    return {};
}

} // namespace tp
