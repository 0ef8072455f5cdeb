// Random: seedable pseudo-random numbers that are the same on every target.
//
// The generator is pcg32; the mapping to ranges is our own, because the standard library's distributions
// give different numbers on libstdc++ and on the web's libc++ for the same generator state. So a seed gives
// the same draws natively and in the browser, which replays and the autoplayer rely on.
//
//     Random rng(42);
//     int slot = rng.Int(0, 4);           // 0, 1, 2, 3 or 4: both ends included
//     float x = rng.Float(-1.0f, 1.0f);   // in [-1, 1], both ends reachable
//     Random::Engine().Int(1, 6);         // the process-wide engine random
//
// `Int` is unbiased (Lemire's multiply-and-reject). `Float` draws one of 2^24 + 1 evenly spaced points from
// lo to hi. Ends given in the wrong order are swapped. A generator that owns its own sequence (the bubble
// spawner's) is simply another `Random`.
#pragma once

#include <cstdint>

#include <pcg_random.hpp>

namespace tp {

class Random {
  public:
    /// Seeded from the process's entropy source.
    Random();
    explicit Random(std::uint64_t seed);

    void Seed(std::uint64_t seed);

    /// Where the generator is in its sequence: a copy made later goes on with the same draws.
    struct State {
        std::uint64_t increment = 0, state = 0;
        bool operator==(const State&) const = default;
    };
    State Save() const;
    void Restore(const State& s);

    /// The raw 32-bit output.
    std::uint32_t NextU32();
    /// A whole number from lo to hi, both included.
    std::int32_t Int(std::int32_t lo, std::int32_t hi);
    /// A float from lo to hi, both included.
    float Float(float lo, float hi);
    /// A float from 0 to 1, both included.
    float Value() { return Float(0.0f, 1.0f); }

    /// The engine's own generator, shared by everything that has none of its own.
    static Random& Engine();
    /// A seed from the process's entropy source.
    static std::uint64_t EntropySeed();

  private:
    /// Uniform in 0 .. range-1 (range > 0).
    std::uint32_t Below(std::uint32_t range);

    // pcg32 with its state in reach: pcg keeps it protected and offers only its text form, whose
    // streams would cost the web build its iostreams and locale code.
    struct Generator : pcg32 {
        using pcg32::pcg32;
        std::uint64_t RawIncrement() const { return increment(); }
        std::uint64_t RawState() const { return state_; }
        void SetRaw(std::uint64_t increment, std::uint64_t state) {
            set_stream(increment >> 1); // the increment is always odd
            state_ = state;
        }
    };
    Generator gen_;
};

} // namespace tp
