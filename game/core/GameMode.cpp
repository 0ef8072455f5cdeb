#include "game/core/GameMode.hpp"

#include "engine/platform/DateTime.hpp"

namespace tp {
namespace {

GameMode& NextStore() {
    static GameMode mode;
    return mode;
}

GameMode& CurrentStore() {
    static GameMode mode;
    return mode;
}

bool LeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// The first daily game's midnight, in whole days since 1 January of year 1.
std::int64_t FirstDay() {
    return DateTime::FromUtc(2027, 1, 1).UtcTicks() / DateTime::kTicksPerDay;
}

} // namespace

GameMode& GameMode::Next() {
    return NextStore();
}
const GameMode& GameMode::Current() {
    return CurrentStore();
}
void GameMode::Begin() {
    CurrentStore() = NextStore();
}

void GameMode::Reset() {
    NextStore() = GameMode{};
    CurrentStore() = GameMode{};
}

std::optional<std::uint32_t> DailyNumber(int year, int month, int day) {
    // Years are bounded first so the day count below never saturates.
    if (year < 2027 || year > 2200 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    const std::int64_t days = DateTime::FromUtc(year, month, day).UtcTicks() / DateTime::kTicksPerDay;
    const std::int64_t number = days - FirstDay() + 1;
    if (number < 1 || number > kMaxDailyNumber) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::uint32_t DailyNumberToday() {
    const std::int64_t number = DateTime::UtcNow().UtcTicks() / DateTime::kTicksPerDay - FirstDay() + 1;
    if (number < 1 || number > kMaxDailyNumber) return 0;
    return static_cast<std::uint32_t>(number);
}

std::uint64_t DailySeed(std::uint32_t day) {
    // SplitMix64's finaliser over the number and a fixed constant: neighbouring days give unrelated
    // seeds, and the mix is plain integer arithmetic, so every device and the page agree.
    std::uint64_t z = static_cast<std::uint64_t>(day) * 0x9E3779B97F4A7C15ull + 0x7469646570F0D41Dull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace tp
