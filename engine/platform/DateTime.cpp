#include "engine/platform/DateTime.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace tp {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kLocalKind = std::uint64_t{2} << 62;

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}

// Whole ticks from a double, clamped so the conversion is always defined.
std::int64_t ClampTicks(double ticks) {
    if (std::isnan(ticks)) return 0;
    if (ticks >= 9.2e18) return kMax;
    if (ticks <= -9.2e18) return kMin;
    return static_cast<std::int64_t>(std::llround(ticks));
}

// Days from 1 January 1970 to a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

DateTime::Reading SystemReading() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const std::int64_t utc = DateTime::kUnixEpochTicks + sinceEpoch * 10;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    std::int64_t offset = 0;
    if (localtime_r(&t, &local))
        offset = static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
    return {utc, offset};
}

DateTime::Clock& CurrentClock() {
    static DateTime::Clock clock = SystemReading;
    return clock;
}

} // namespace

DateTime DateTime::FromUtcTicks(std::int64_t utcTicks, std::int64_t localOffsetTicks) {
    DateTime d;
    d.utcTicks_ = utcTicks;
    d.offsetTicks_ = localOffsetTicks;
    return d;
}

DateTime DateTime::FromUtc(int year, int month, int day, int hour, int minute, double second) {
    if (month < 1 || month > 12) month = 1;
    if (day < 1 || day > 31) day = 1;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(days, kTicksPerDay, &ticks)) ticks = days > 0 ? kMax : kMin;
    ticks = SaturatingAdd(ticks, kUnixEpochTicks);
    // Exact in doubles for any real time of day.
    const double clock = (hour * 3600.0 + minute * 60.0 + second) * static_cast<double>(kTicksPerSecond);
    return FromUtcTicks(SaturatingAdd(ticks, ClampTicks(clock)));
}

DateTime DateTime::Now() {
    Reading r = CurrentClock()();
    return FromUtcTicks(r.utcTicks, r.localOffsetTicks);
}

DateTime DateTime::UtcNow() {
    return FromUtcTicks(CurrentClock()().utcTicks);
}

void DateTime::SetClock(Clock clock) {
    CurrentClock() = clock ? std::move(clock) : Clock(SystemReading);
}

void DateTime::UseSystemClock() {
    CurrentClock() = SystemReading;
}

std::int64_t DateTime::WallTicks() const {
    return SaturatingAdd(utcTicks_, offsetTicks_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return FromUtcTicks(SaturatingAdd(utcTicks_, ClampTicks(seconds * kTicksPerSecond)), offsetTicks_);
}

std::int64_t DateTime::ToBinary() const {
    // Ticks outside 0 .. 2^62-1 cannot be held; keep them at the nearest end.
    std::int64_t ticks = utcTicks_ < 0 ? 0 : utcTicks_;
    if (static_cast<std::uint64_t>(ticks) > kTicksMask) ticks = static_cast<std::int64_t>(kTicksMask);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKind);
}

DateTime DateTime::FromBinary(std::int64_t binary) {
    const std::int64_t utc = static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) & kTicksMask);
    return FromUtcTicks(utc, CurrentClock()().localOffsetTicks);
}

std::optional<std::int64_t> DateTime::ParseInt64(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

double operator-(const DateTime& a, const DateTime& b) {
    std::int64_t diff;
    // Exact in whole ticks when it fits; only two extreme moments take the rounded road.
    if (__builtin_sub_overflow(a.utcTicks_, b.utcTicks_, &diff))
        return (static_cast<double>(a.utcTicks_) - static_cast<double>(b.utcTicks_)) /
               DateTime::kTicksPerSecond;
    return static_cast<double>(diff) / DateTime::kTicksPerSecond;
}

} // namespace tp
