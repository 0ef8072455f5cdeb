// Time: the frame clock.
//
// Game time is counted in integer ticks (kTicksPerSecond divides 1/30, 1/50,
// 1/60, 1/90, 1/120, 1/144 and 1/240 s exactly), so N frames of 1/N s add up to
// exactly one second and "exactly 2 s after the launch" means what it says.
// Behaviours read the clock through the static helpers:
//
//     pos.y += speed * Time::deltaTime();     // seconds of the current frame
//     double t = Time::time();                // seconds since the engine started
#pragma once

#include <cstdint>

namespace tp {

inline constexpr std::int64_t kTicksPerSecond = 720720000;

/// Seconds to ticks, rounded to the nearest tick (0.1f means 0.1 s, not 0.1000000015 s).
std::int64_t SecondsToTicks(double seconds);

class Clock {
  public:
    /// Advances game time by one frame of `ticks`.
    void Advance(std::int64_t ticks) {
        now_ += ticks;
        delta_ = ticks;
        ++frame_;
    }
    /// Puts the clock where another run's was (a replay of a game that began mid-run).
    void Restore(std::int64_t now, std::int64_t delta, std::uint64_t frame) {
        now_ = now, delta_ = delta, frame_ = frame;
    }
    std::int64_t NowTicks() const { return now_; }
    std::int64_t DeltaTicks() const { return delta_; }
    std::uint64_t Frame() const { return frame_; }
    double Now() const { return double(now_) / double(kTicksPerSecond); }
    float Delta() const { return float(double(delta_) / double(kTicksPerSecond)); }

  private:
    std::int64_t now_ = 0;
    std::int64_t delta_ = 0;
    std::uint64_t frame_ = 0;
};

/// The current engine's clock, for behaviours.
struct Time {
    static float deltaTime(); ///< seconds of the current frame
    static double time();     ///< seconds of game time since the engine started
    static std::uint64_t frameCount();
    static float fixedDeltaTime(); ///< seconds per physics step

    /// Makes `clock`, stepping `*fixedStepSeconds` per physics step, the one the helpers read (both read when
    /// asked). The running engine installs its own, and its predecessor's when it ends; with none (nullptr)
    /// the helpers stop the program.
    static void Install(const Clock* clock, const double* fixedStepSeconds);
};

} // namespace tp
