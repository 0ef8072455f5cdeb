#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/core/SaveObject1.hpp"
#include "game/core/SaveObject2.hpp"
#include "game/core/SettingObject.hpp"

namespace tp {
namespace {

bool operator==(const SaveObject1& a, const SaveObject1& b) {
    return a.fireBallLVL == b.fireBallLVL && a.fireBallStar == b.fireBallStar &&
           a.fireBallAmount == b.fireBallAmount && a.anchorAmount == b.anchorAmount &&
           a.shellAmount == b.shellAmount && a.pearlAmount == b.pearlAmount &&
           a.backgroundUnlocked == b.backgroundUnlocked;
}

TEST(SaveRecords, CompactJsonWithKeysInFieldOrder) {
    SaveObject1 one;
    one.fireBallLVL = 1;
    one.backgroundUnlocked = {1};
    EXPECT_EQ(one.ToJson(), R"({"fireBallLVL":1,"fireBallStar":0,"fireBallAmount":0,"anchorAmount":0,)"
                            R"("shellAmount":0,"pearlAmount":0,"backgroundUnlocked":[1]})");
    EXPECT_EQ((SaveObject2{7, 7, 1}.ToJson()),
              R"({"playerLastScore":7,"playerHighScore":7,"playerPlayedCounter":1})");
    EXPECT_EQ(SettingObject{}.ToJson(), R"({"music":true,"sound":true,"vibration":true,"showAds":true})");
    EXPECT_EQ((SettingObject{false, true, false, false}.ToJson()),
              R"({"music":false,"sound":true,"vibration":false,"showAds":false})");
}

TEST(SaveRecords, RoundTripKeepsNegativesExtremesAndAnEmptyList) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min(),
                   kMax = std::numeric_limits<std::int32_t>::max();
    const SaveObject1 one{-1, kMin, kMax, -7, 0, 12, {}};
    EXPECT_EQ(one.ToJson(), R"({"fireBallLVL":-1,"fireBallStar":-2147483648,"fireBallAmount":2147483647,)"
                            R"("anchorAmount":-7,"shellAmount":0,"pearlAmount":12,"backgroundUnlocked":[]})");
    std::string error;
    auto back = SaveObject1::FromJson(one.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == one);

    const SaveObject2 two{-5, kMax, kMin};
    auto back2 = SaveObject2::FromJson(two.ToJson(), error);
    ASSERT_TRUE(back2) << error;
    EXPECT_EQ(back2->playerLastScore, -5);
    EXPECT_EQ(back2->playerHighScore, kMax);
    EXPECT_EQ(back2->playerPlayedCounter, kMin);
}

TEST(SaveRecords, MissingKeysTakeTheRecordsInitialValues) {
    std::string error;
    auto one = SaveObject1::FromJson(R"({"pearlAmount":5,"unknown":"ignored"})", error);
    ASSERT_TRUE(one) << error;
    EXPECT_TRUE(*one == (SaveObject1{0, 0, 0, 0, 0, 5, {}}));

    auto two = SaveObject2::FromJson(R"({"playerLastScore":4})", error);
    ASSERT_TRUE(two) << error;
    EXPECT_EQ(two->playerHighScore, 0);

    auto setting = SettingObject::FromJson(R"({"showAds":false})", error);
    ASSERT_TRUE(setting) << error;
    EXPECT_TRUE(setting->music && setting->sound && setting->vibration);
    EXPECT_FALSE(setting->showAds);
}

TEST(SaveRecords, TextsThatAreNotARecordOfTheTypeAreRefused) {
    const char* notRecords[] = {
        "def",
        "",
        "[]",
        "5",
        "\"{}\"",
        "null",
        "{} x",
        R"({"fireBallLVL":"1"})",
        R"({"fireBallLVL":1.5})",
        R"({"fireBallLVL":1.0})",
        R"({"fireBallLVL":1e3})",
        R"({"fireBallLVL":true})",
        R"({"fireBallLVL":null})",
        R"({"fireBallLVL":2147483648})",
        R"({"fireBallLVL":-2147483649})",
        R"({"shellAmount":18446744073709551615})",
        R"({"backgroundUnlocked":null})",
        R"({"backgroundUnlocked":{"0":1}})",
        R"({"backgroundUnlocked":[1,"2"]})",
        R"({"backgroundUnlocked":[1,[2]]})",
        R"({"backgroundUnlocked":[4294967297]})",
        R"({"fireBallLVL":1,)",
        "{}",
        R"({"playerHighScore":825})", // another record's fields
    };
    for (const char* text : notRecords) {
        std::string error;
        EXPECT_FALSE(SaveObject1::FromJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    for (const char* text : {R"({"playerHighScore":"7"})", R"({"playerPlayedCounter":3000000000})", "[1,2,3]",
                             "{}", R"({"shellAmount":197})"}) {
        std::string error;
        EXPECT_FALSE(SaveObject2::FromJson(text, error)) << text;
    }
    for (const char* text : {R"({"music":1})", R"({"sound":"true"})", R"({"showAds":null})", "true", "{}",
                             R"({"x2Score":true})"}) {
        std::string error;
        EXPECT_FALSE(SettingObject::FromJson(text, error)) << text;
    }
}

} // namespace
} // namespace tp
