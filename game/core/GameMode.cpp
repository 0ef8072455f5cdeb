#include "game/core/GameMode.hpp"

#include "engine/platform/DateTime.hpp"

namespace tp {
namespace {
GameMode next_, current_;
constexpr std::int64_t kFirstDay = 739'981; // days from 0001-01-01 to 2027-01-01
constexpr std::uint32_t kLastDay = 36500;
} // namespace

GameMode& GameMode::Next() {
    return next_;
}
const GameMode& GameMode::Current() {
    return current_;
}
void GameMode::Begin() {
    current_ = next_;
}
GameMode GameMode::Daily(std::uint32_t day) {
    GameMode m;
    m.kind = Kind::Daily;
    m.day = day;
    m.rowSeed = DailySeed(day);
    return m;
}

static std::optional<std::uint32_t> NumberOfTicks(std::int64_t ticks) {
    const std::int64_t n = ticks / DateTime::kTicksPerDay - kFirstDay + 1;
    if (ticks < 0 || n < 1 || n > kLastDay) return std::nullopt;
    return std::uint32_t(n);
}

std::optional<std::uint32_t> DailyNumber(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    DateTime d = DateTime::FromUtc(year, month, day);
    // 31 April comes out as 1 May: no such date.
    DateTime first = DateTime::FromUtc(year, month, 1);
    DateTime nextMonth =
        month == 12 ? DateTime::FromUtc(year + 1, 1, 1) : DateTime::FromUtc(year, month + 1, 1);
    if (d < first || !(d < nextMonth)) return std::nullopt;
    return NumberOfTicks(d.UtcTicks());
}

std::optional<std::uint32_t> DailyNumberToday() {
    return NumberOfTicks(DateTime::UtcNow().UtcTicks());
}

std::uint64_t DailySeed(std::uint32_t day) {
    // splitmix64 of the number: neighbouring days get unrelated seeds.
    std::uint64_t z = std::uint64_t(day) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace tp
