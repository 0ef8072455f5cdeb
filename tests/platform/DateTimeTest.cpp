#include "engine/platform/DateTime.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace tp {
namespace {

constexpr std::int64_t kExampleBinary = -8584975393854775807 - 1; // 00:05:00 UTC, 1 January 2024

class DateTimeTest : public ::testing::Test {
  protected:
    void TearDown() override { DateTime::UseSystemClock(); }
};

TEST_F(DateTimeTest, TheDateFormBothWays) {
    const DateTime moment = DateTime::FromUtc(2024, 1, 1, 0, 5, 0);
    EXPECT_EQ(moment.UtcTicks(), 638396643000000000);
    EXPECT_EQ(moment.ToBinary(), kExampleBinary);
    EXPECT_EQ(std::to_string(moment.ToBinary()), "-8584975393854775808");
    EXPECT_EQ(DateTime::FromBinary(kExampleBinary).UtcTicks(), moment.UtcTicks());

    // The local offset changes the wall clock, not the stored moment.
    EXPECT_EQ(DateTime::FromUtcTicks(moment.UtcTicks(), 2 * 3600 * DateTime::kTicksPerSecond).ToBinary(),
              kExampleBinary);
    // Reading takes bits 0-61 whatever the kind bits say.
    const auto utcKind = static_cast<std::int64_t>((std::uint64_t{1} << 62) | 638396643000000000);
    EXPECT_EQ(DateTime::FromBinary(utcKind).UtcTicks(), moment.UtcTicks());
    EXPECT_EQ(DateTime::FromBinary(638396643000000000).UtcTicks(), moment.UtcTicks());
}

TEST_F(DateTimeTest, CalendarFixPoints) {
    EXPECT_EQ(DateTime::FromUtc(1, 1, 1).UtcTicks(), 0);
    EXPECT_EQ(DateTime::FromUtc(1970, 1, 1).UtcTicks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromUtc(2000, 3, 1).UtcTicks() - DateTime::FromUtc(2000, 2, 28).UtcTicks(),
              2 * DateTime::kTicksPerDay); // 2000 is a leap year
    EXPECT_EQ(DateTime::FromUtc(1900, 3, 1).UtcTicks() - DateTime::FromUtc(1900, 2, 28).UtcTicks(),
              DateTime::kTicksPerDay); // 1900 is not
}

TEST_F(DateTimeTest, ParsesOnlyDecimal64BitIntegers) {
    const std::pair<const char*, std::int64_t> good[] = {
        {"0", 0},
        {"-8584975393854775808", kExampleBinary},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"007", 7},
    };
    for (auto [text, value] : good) EXPECT_EQ(DateTime::ParseInt64(text), value) << text;

    const char* bad[] = {"",
                         "-",
                         "+1",
                         " 1",
                         "1 ",
                         "1\n",
                         "1.0",
                         "1e5",
                         "0x10",
                         "abc",
                         "12a",
                         "9223372036854775808",
                         "-9223372036854775809",
                         "99999999999999999999999",
                         "def"};
    for (const char* text : bad) EXPECT_EQ(DateTime::ParseInt64(text), std::nullopt) << text;
    EXPECT_EQ(DateTime::ParseInt64(std::string_view("12\0", 3)), std::nullopt);
}

TEST_F(DateTimeTest, AFakeClockDrivesNowAndTheWaitSurvivesTheTextForm) {
    std::int64_t utc = DateTime::FromUtc(2024, 1, 1).UtcTicks();
    const std::int64_t offset = -5 * 3600 * DateTime::kTicksPerSecond;
    DateTime::SetClock([&] { return DateTime::Reading{utc, offset}; });

    EXPECT_EQ(DateTime::Now().UtcTicks(), utc);
    EXPECT_EQ(DateTime::Now().WallTicks(), utc + offset);
    EXPECT_EQ(DateTime::UtcNow().LocalOffsetTicks(), 0);

    const std::string saved = std::to_string(DateTime::Now().AddMinutes(5).ToBinary());
    EXPECT_EQ(saved, "-8584975393854775808");
    utc += 90 * DateTime::kTicksPerSecond + DateTime::kTicksPerSecond / 4;
    const DateTime end = DateTime::FromBinary(*DateTime::ParseInt64(saved));
    EXPECT_DOUBLE_EQ(end - DateTime::Now(), 209.75);
    EXPECT_LT(DateTime::FromUtc(2024, 1, 1), end);
}

TEST_F(DateTimeTest, TheSystemClockIsNearTheRealTime) {
    const double sinceExample = DateTime::UtcNow() - DateTime::FromUtc(2024, 1, 1);
    EXPECT_GT(sinceExample, 0.0);
    EXPECT_LT(sinceExample, 100.0 * 365 * 86400);
    EXPECT_LT(std::abs(DateTime::Now() - DateTime::UtcNow()), 1.0) << "the same moment, another zone";
}

TEST_F(DateTimeTest, ExtremesSaturateInsteadOfOverflowing) {
    const DateTime max = DateTime::FromUtcTicks(std::numeric_limits<std::int64_t>::max());
    const DateTime min = DateTime::FromUtcTicks(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(max.AddSeconds(1e30).UtcTicks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(min.AddSeconds(-1e30).UtcTicks(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(max.AddSeconds(std::numeric_limits<double>::quiet_NaN()).UtcTicks(), max.UtcTicks());
    EXPECT_GT(max - min, 1.8e12);
    EXPECT_EQ(min.ToBinary(), std::numeric_limits<std::int64_t>::min()) << "negative ticks clamp to 0";
    EXPECT_EQ(static_cast<std::uint64_t>(max.ToBinary()) & ((std::uint64_t{1} << 62) - 1),
              (std::uint64_t{1} << 62) - 1);
}

} // namespace
} // namespace tp
