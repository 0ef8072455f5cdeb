// The bonus button's wait between rewarded videos, on the menu scene, with the local clock driven by game
// time. Frames are 0.017 s, so like real frames they do not divide a second evenly.
#include "engine/anim/Animator.hpp"
#include "game/flow/GoldenPearlCoolDownManager.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tp {
namespace {

using test::FirstSceneGame;
constexpr double kFrame = 0.017;

struct Bonus {
    FirstSceneGame& g;
    std::string text() { return g.Get<Text>("TextCD").text; }
    bool pressable() { return g.Get<Button>("BonusButton").interactable; }
    bool loop() { return g.Get<Animator>("BonusButton").GetBool("Loop"); }
    float fill() { return g.Get<Image>("FillImage").fillAmount; }
    float back() { return g.Get<Image>("BackImage").fillAmount; }
    bool prizeDrawOpen() { return g.Object("GoldenShit").activeInHierarchy(); }
    void StoreMomentIn(double seconds) {
        SaveFileStore::Shared().Save("time", std::to_string(DateTime::Now().AddSeconds(seconds).ToBinary()));
    }
    // Shows the button again: a fresh checker from the stored moment.
    void Reshow() {
        g.Object("BonusButton").SetActive(false);
        g.Object("BonusButton").SetActive(true);
    }
    // Watches a whole rewarded video and closes it.
    void EarnReward() {
        g.Press("BonusButton");
        ASSERT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::RewardedVideo);
        g.Run(g.ads().settings.rewardedSeconds);
        g.Press("AdClose");
        g.Step(); // the reward is reported in the next frame
    }
};

TEST(CooldownTest, FirstUseIsReadyAboutASecondAfterAVideoIsAvailableAndEmptiesBothFills) {
    FirstSceneGame g({}, true, kFrame); // the video is available 0.5 s after the start
    Bonus b{g};
    EXPECT_FALSE(b.pressable());
    EXPECT_EQ(b.fill(), 1);
    g.Run(0.9);
    EXPECT_EQ(b.text(), "");
    EXPECT_FALSE(b.pressable());
    g.Run(0.2);
    EXPECT_EQ(b.text(), "Ready");
    EXPECT_TRUE(b.pressable());
    EXPECT_TRUE(b.loop());
    EXPECT_EQ(b.fill(), 0);
    EXPECT_EQ(b.back(), 0);
}

TEST(CooldownTest, ARewardEmptiesTheTextThenCountsDownEachSecondFrom458ToReady) {
    FirstSceneGame g({}, true, kFrame);
    Bonus b{g};
    g.Run(1.1);
    ASSERT_TRUE(b.pressable());
    b.EarnReward();
    EXPECT_EQ(b.text(), "");
    EXPECT_FALSE(b.pressable());
    EXPECT_FALSE(b.loop());
    EXPECT_EQ(b.back(), 1);
    EXPECT_TRUE(b.prizeDrawOpen());
    std::string file = SaveFileStore::Shared().Load("time", "def");
    ASSERT_TRUE(DateTime::ParseInt64(file));
    EXPECT_NEAR(DateTime::FromBinary(*DateTime::ParseInt64(file)) - DateTime::Now(), 300, 0.05);

    // Every change of the text, with the game time it appeared at.
    double rewardedAt = g.engine->clock().Now();
    std::vector<std::pair<std::string, double>> shown{{b.text(), 0}};
    while (g.engine->clock().Now() < rewardedAt + 302) {
        g.Step();
        if (shown.empty() || shown.back().first != b.text())
            shown.emplace_back(b.text(), g.engine->clock().Now() - rewardedAt);
    }
    ASSERT_GE(shown.size(), 4u);
    shown.erase(shown.begin()); // the empty text right after the reward
    EXPECT_EQ(shown.front().first, "4:58");
    EXPECT_NEAR(shown.front().second, 1.0, 0.02);
    EXPECT_EQ(shown.back().first, "Ready");
    EXPECT_TRUE(b.pressable());
    const std::string last = shown[shown.size() - 2].first;
    EXPECT_TRUE(last == "0:00" || last == "0:01") << last;
    // One second less at every pass, none skipped.
    for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
        auto seconds = [](const std::string& t) {
            auto colon = t.find(':');
            return std::stoi(t.substr(0, colon)) * 60 + std::stoi(t.substr(colon + 1));
        };
        ASSERT_EQ(seconds(shown[i - 1].first) - seconds(shown[i].first), 1) << shown[i].first;
        EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.0, 0.02);
    }
    EXPECT_EQ(b.back(), 1); // only the first-ever ready empties the fills
}

// A clock set back (or a flight westwards) leaves the stored end hours ahead: the wait is never longer
// than five minutes from now, and the shortened end is kept, so showing the button again does not restart it.
TEST(CooldownTest, AStoredEndMoreThanFiveMinutesAheadIsTakenAsFiveMinutesFromNow) {
    for (double ahead : {3725.0, 301.0, 86400.0 * 365}) {
        FirstSceneGame g({}, true, kFrame);
        Bonus b{g};
        b.StoreMomentIn(ahead);
        b.Reshow();
        g.Run(1.02);
        EXPECT_EQ(b.text(), "4:58") << ahead;
        const auto stored = DateTime::ParseInt64(SaveFileStore::Shared().Load("time", "def"));
        ASSERT_TRUE(stored) << ahead;
        EXPECT_NEAR(DateTime::FromBinary(*stored) - DateTime::Now(), 299, 1.1) << ahead;
        g.Run(100);
        b.Reshow();
        g.Run(1.02);
        EXPECT_EQ(b.text(), "3:17") << ahead; // 197.96 s left: the shortened end was kept
        g.Run(200);
        EXPECT_EQ(b.text(), "Ready") << ahead;
    }
    // Five minutes ahead or less is the ordinary wait, taken as it is.
    FirstSceneGame g({}, true, kFrame);
    Bonus b{g};
    b.StoreMomentIn(200);
    b.Reshow();
    g.Run(1.02);
    EXPECT_EQ(b.text(), "3:18");
}

TEST(CooldownTest, ARestartDuringTheWaitContinuesTheSameCountdown) {
    FirstSceneGame g({}, true, kFrame);
    Bonus b{g};
    g.Run(1.1);
    b.EarnReward();
    g.Run(100.5);
    EXPECT_EQ(b.text(), "3:19"); // 199.7 s left at the last pass
    g.Restart();
    EXPECT_EQ(b.text(), "");
    g.Run(0.97); // with the first frame: 0.986 s
    EXPECT_EQ(b.text(), "");
    g.Run(0.02);
    EXPECT_EQ(b.text(), "3:18"); // 198.5 s left: the wait did not start again
    EXPECT_FALSE(b.pressable());
}

TEST(CooldownTest, WithAdsOffThereIsNoCountdownAndTheButtonIsNeverReady) {
    for (double left : {120.0, -60.0}) {
        FirstSceneGame g({}, /*showAds=*/false, kFrame);
        Bonus b{g};
        b.StoreMomentIn(left);
        g.Restart();
        g.Run(3);
        EXPECT_EQ(b.text(), "") << left;
        EXPECT_FALSE(b.pressable()) << left;
        EXPECT_FALSE(g.ads().IsRewardedVideoAvailable());
    }
}

TEST(CooldownTest, ATimeFileThatIsNotADecimal64BitIntegerCountsAsNeverRewarded) {
    for (const char* text : {"", "soon", "12:00", "1e9", "+5", "--5", " 5", "5 ", "0x10",
                             "9223372036854775808", "-9223372036854775809", "\xff\xfe"}) {
        FirstSceneGame g({}, true, kFrame);
        Bonus b{g};
        SaveFileStore::Shared().Save("time", text);
        g.Restart();
        g.Run(1.1);
        EXPECT_EQ(b.text(), "Ready") << text;
        EXPECT_EQ(b.fill(), 0) << text;
    }
}

TEST(CooldownTest, StoredMomentsAtTheEndsOfTheRangeNeitherCrashNorEmptyTheFills) {
    struct Case {
        std::int64_t stored;
        bool waits;
    };
    for (Case c : {Case{std::numeric_limits<std::int64_t>::max(), true},  // bits 0-61 all set: far ahead
                   Case{std::numeric_limits<std::int64_t>::min(), false}, // year 1
                   Case{0, false}}) {
        FirstSceneGame g({}, true, kFrame);
        Bonus b{g};
        SaveFileStore::Shared().Save("time", std::to_string(c.stored));
        g.Restart();
        g.Run(2.1);
        EXPECT_EQ(b.pressable(), !c.waits) << c.stored;
        EXPECT_EQ(b.text() == "Ready", !c.waits) << c.stored;
        EXPECT_EQ(b.fill(), 1) << c.stored; // a stored moment is a reward taken once
    }
}

TEST(CooldownTest, TheCountdownTextIsMinutesWithinTheHourAndTwoDigitSeconds) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{3723, "2:03"}, {299, "4:59"},  {298.99, "4:58"}, {248.5, "4:08"}, {59.99, "0:59"},
                 {0.4, "0:00"},  {3600, "0:00"}, {7199, "59:59"},  {10, "0:10"},    {69, "1:09"}};
    for (auto& c : cases) EXPECT_EQ(GoldenPearlCoolDownManager::Countdown(c.seconds), c.text) << c.seconds;
    EXPECT_FALSE(GoldenPearlCoolDownManager::Countdown(1e300).empty());
}

TEST(CooldownTest, AVideoClosedEarlyGivesNothingAndTheButtonStaysReady) {
    FirstSceneGame g({}, true, kFrame);
    Bonus b{g};
    g.Run(1.1);
    g.Press("BonusButton");
    g.Run(5);
    EXPECT_GT(g.ads().rewardedSecondsLeft(), 0);
    g.Press("AdClose");
    g.Step(3);
    EXPECT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::None);
    EXPECT_EQ(b.text(), "Ready");
    EXPECT_TRUE(b.pressable());
    EXPECT_FALSE(b.prizeDrawOpen());
    EXPECT_EQ(SaveFileStore::Shared().Load("time", "def"), "def");
}

} // namespace
} // namespace tp
