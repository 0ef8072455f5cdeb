// The daily game's numbers and seeds: the same on every device, from the UTC date alone.
#include "game/core/GameMode.hpp"

#include "engine/platform/DateTime.hpp"

#include <gtest/gtest.h>

#include <set>

namespace tp::test {
namespace {

TEST(GameMode, DayNumbersFollowTheUtcCalendar) {
    struct Case {
        int y, m, d;
        std::optional<std::uint32_t> number;
    };
    const Case cases[] = {
        {2027, 1, 1, 1},          {2027, 1, 31, 31}, {2027, 3, 1, 60},        // 2027 is no leap year
        {2028, 2, 29, 425},       {2028, 3, 1, 426}, {2126, 12, 7, 36500},    // the last daily game
        {2026, 12, 31, {}},       {2126, 12, 8, {}}, {2027, 2, 29, {}},       // before, after, no such day
        {2100, 2, 29, {}},        {2027, 4, 31, {}}, {2027, 0, 1, {}},        // 2100 is no leap year
        {2027, 13, 1, {}},        {2027, 1, 0, {}},  {-2147483647, 1, 1, {}}, // nor is any far year
        {2147483647, 12, 31, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyNumber(c.y, c.m, c.d), c.number) << c.y << "-" << c.m << "-" << c.d;
}

TEST(GameMode, TodayIsTheUtcDateWhateverTheLocalClockSays) {
    struct Case {
        DateTime::Reading clock;
        std::uint32_t number;
    };
    const std::int64_t hour = 3600 * DateTime::kTicksPerSecond;
    const std::int64_t jan4 = DateTime::FromUtc(2027, 1, 4).UtcTicks();
    const Case cases[] = {
        {{jan4 + 23 * hour, 5 * hour}, 4},                    // already the 5th where the player is
        {{jan4 - 1, -8 * hour}, 3},                           // the last tick of the 3rd
        {{DateTime::FromUtc(2026, 12, 31).UtcTicks(), 0}, 0}, // before the first daily game
        {{DateTime::FromUtc(2200, 1, 1).UtcTicks(), 0}, 0},   // past the last
    };
    for (const Case& c : cases) {
        DateTime::SetClock([r = c.clock] { return r; });
        EXPECT_EQ(DailyNumberToday(), c.number) << c.clock.utcTicks;
    }
    DateTime::UseSystemClock();
}

TEST(GameMode, SeedsArePinnedAndDifferFromDayToDay) {
    // docs/sharing.md gives the mix: these values must never change, or every shared daily game breaks.
    EXPECT_EQ(DailySeed(1), 0xe0a89d9ccc3d984aull);
    EXPECT_EQ(DailySeed(4), 0x9c539c77ff706251ull);
    EXPECT_EQ(DailySeed(kMaxDailyNumber), 0x529cc136a09bcaa1ull);
    std::set<std::uint64_t> seen;
    for (std::uint32_t day = 1; day <= 2000; ++day) seen.insert(DailySeed(day));
    EXPECT_EQ(seen.size(), 2000u);
}

} // namespace
} // namespace tp::test
