#include "engine/core/Random.hpp"

#include <chrono>
#include <random>
#include <utility>

namespace tp {

Random::Random() : Random(EntropySeed()) {}

Random::Random(std::uint64_t seed) : gen_(seed) {}

void Random::Seed(std::uint64_t seed) {
    gen_.seed(seed);
}

Random::State Random::Save() const {
    return {gen_.RawIncrement(), gen_.RawState()};
}

void Random::Restore(const State& s) {
    gen_.SetRaw(s.increment, s.state);
}

std::uint32_t Random::NextU32() {
    return gen_();
}

std::uint32_t Random::Below(std::uint32_t range) {
    // Lemire: the high word of x * range is uniform once the low word's biased band is rejected.
    std::uint64_t m = std::uint64_t{NextU32()} * range;
    auto low = static_cast<std::uint32_t>(m);
    if (low < range) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
        while (low < threshold) {
            m = std::uint64_t{NextU32()} * range;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

std::int32_t Random::Int(std::int32_t lo, std::int32_t hi) {
    if (lo > hi) std::swap(lo, hi);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    const std::uint32_t offset = span > 0xFFFFFFFFu ? NextU32() : Below(static_cast<std::uint32_t>(span));
    return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) + offset);
}

float Random::Float(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    // One of 2^24 + 1 points from 0 to 1 inclusive; exact in float and double on every target.
    const double u = static_cast<double>(Below(16777217u)) / 16777216.0;
    const double v = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * u;
    auto f = static_cast<float>(v);
    if (f < lo) f = lo;
    if (f > hi) f = hi;
    return f;
}

Random& Random::Engine() {
    static Random engine;
    return engine;
}

std::uint64_t Random::EntropySeed() {
    std::random_device device;
    const std::uint64_t hi = device();
    const std::uint64_t lo = device();
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ((hi << 32) | lo) ^ now;
}

} // namespace tp
