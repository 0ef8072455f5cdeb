// DateTime: moments in time, the local clock, and the 64-bit date form of the "time" save file.
//
// A DateTime is a moment (100-ns ticks since 00:00:00 UTC, 1 January of year 1, proleptic Gregorian) plus
// the local clock's offset from UTC at that moment (zero for UTC values). Arithmetic and comparison use the
// moment only, so a difference never jumps at a daylight-saving change.
//
//     DateTime end = DateTime::Now().AddMinutes(5);
//     std::string text = std::to_string(end.ToBinary());            // kind 2: bit 63 set, UTC ticks below
//     std::optional<std::int64_t> v = DateTime::ParseInt64(text);   // nullopt for anything but a decimal
//     int64 double left = DateTime::FromBinary(*v) - DateTime::Now();     // seconds
//
// The 64-bit form holds the kind (2, local) in bits 62-63 and the UTC ticks in bits 0-61; reading takes bits
// 0-61 as UTC ticks whatever the kind bits say. Example: 00:05:00 UTC on 1 January 2024 is
// -8584975393854775808.
//
// The clock can be replaced for tests (`SetClock`); `UseSystemClock` restores it. Every operation is defined
// for every input: ticks saturate at the ends of the 64-bit range instead of overflowing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tp {

class DateTime {
  public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    /// Ticks of 00:00:00 UTC, 1 January 1970.
    static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

    /// What a clock reports: the moment and the local offset from UTC, both in ticks.
    struct Reading {
        std::int64_t utcTicks;
        std::int64_t localOffsetTicks;
    };
    using Clock = std::function<Reading()>;

    DateTime() = default;
    static DateTime FromUtcTicks(std::int64_t utcTicks, std::int64_t localOffsetTicks = 0);
    /// A UTC moment from its calendar parts (month 1-12, day 1-31); no range checks beyond saturation.
    static DateTime FromUtc(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

    /// The local date and time now.
    static DateTime Now();
    /// The UTC date and time now.
    static DateTime UtcNow();

    /// Replaces the clock (tests); `UseSystemClock` restores the real one.
    static void SetClock(Clock clock);
    static void UseSystemClock();

    /// The moment, in UTC ticks.
    std::int64_t UtcTicks() const { return utcTicks_; }
    /// Offset of the local clock from UTC in ticks (0 for a UTC value).
    std::int64_t LocalOffsetTicks() const { return offsetTicks_; }
    /// The wall-clock ticks in its own zone (UTC ticks + offset).
    std::int64_t WallTicks() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }

    /// The 64-bit date form, kind 2 (local).
    std::int64_t ToBinary() const;
    /// A local value from the 64-bit date form; bits 0-61 are the UTC ticks.
    static DateTime FromBinary(std::int64_t binary);
    /// A decimal signed 64-bit integer (optional '-', digits, nothing else), or nullopt.
    static std::optional<std::int64_t> ParseInt64(std::string_view text);

    /// Seconds from b to a.
    friend double operator-(const DateTime& a, const DateTime& b);
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.utcTicks_ == b.utcTicks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.utcTicks_ <=> b.utcTicks_; }

  private:
    std::int64_t utcTicks_ = 0;
    std::int64_t offsetTicks_ = 0;
};

} // namespace tp
