// The daily game from the menu: the Daily entry, the day's one scored game and its record, practice
// afterwards, and the game-over panel's words; and the panel of a challenge answered.
#include "engine/input/AppLifecycle.hpp"
#include "engine/platform/DateTime.hpp"
#include "game/core/ChallengeResults.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/GameMode.hpp"
#include "game/flow/GameManager.hpp"
#include "game/share/GameRecorder.hpp"
#include "game/share/ShareLink.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace {

using test::FirstSceneGame;

constexpr const char* kEntry = "Canvas/MainPanel/DailyButton";
constexpr const char* kEntryResult = "Canvas/MainPanel/DailyResult";
constexpr const char* kPanel = "GameOverNormal/Panel/";

// The game's clock from noon UTC of a given day on, following game time as FirstSceneGame's does.
void ClockAt(FirstSceneGame& g, int year, int month, int day) {
    const std::int64_t start = DateTime::FromUtc(year, month, day, 12).UtcTicks();
    DateTime::SetClock([&g, start] {
        double t = g.engine ? g.engine->clock().Now() : 0;
        return DateTime::Reading{start + std::int64_t(t * double(DateTime::kTicksPerSecond)), 0};
    });
}

std::string TextOf(FirstSceneGame& g, const std::string& path) {
    return g.Get<Text>(path).text;
}

// Ends the game in play with `score` and waits for its tally (the normal panel: the best is far above).
void EndGame(FirstSceneGame& g, int score) {
    g.data().PlayerHighScore(100000);
    const std::size_t tallies = Trace::Parsed("tally_done").size();
    g.Get<GameManager>("GameManager").Score(score);
    GameEvents::current->GameoverActivated();
    for (int frames = 0; Trace::Parsed("tally_done").size() == tallies && frames < 60 * 120; ++frames)
        g.Step();
    g.Step();
}

class DailyGameTest : public ::testing::Test {
  protected:
    void TearDown() override {
        GameMode::Reset();
        ChallengeResults::Get() = {};
    }
};

TEST_F(DailyGameTest, TheDaysFirstGameIsItsResultAndLaterOnesArePractice) {
    FirstSceneGame g(test::SilentAds());
    g.engine->Module<GameRecorder>().storeLink = false;
    ClockAt(g, 2027, 1, 4);
    g.Run(0.2);
    EXPECT_EQ(TextOf(g, kEntry + std::string("/Label")), "Daily #4");
    EXPECT_EQ(TextOf(g, kEntryResult), "Today's game, the same for everyone");

    g.Press(kEntry);
    ASSERT_EQ(g.scene(), 1) << "in through the play button's way";
    EXPECT_EQ(GameMode::Current().kind, GameMode::Kind::Daily);
    EXPECT_EQ(GameMode::Current().day, 4u);
    EXPECT_EQ(GameMode::Current().rowSeed, DailySeed(4));
    g.Run(1);
    EndGame(g, 40);
    EXPECT_EQ(TextOf(g, std::string(kPanel) + "Title"), "DAILY #4");
    EXPECT_EQ(TextOf(g, std::string(kPanel) + "ScoreRow/Caption"), "TODAY'S RESULT");
    const DailyObject stored = g.data().Daily();
    EXPECT_EQ(stored.day, 4);
    EXPECT_EQ(stored.score, 40);
    // The link beside it is this game's: it reads back to the recorder's payload.
    std::vector<std::uint8_t> payload;
    std::string why;
    ASSERT_TRUE(ShareLink::Read(stored.link, payload, why)) << why << ": " << stored.link;
    EXPECT_EQ(payload, g.engine->Module<GameRecorder>().LastPayload());
    EXPECT_NE(g.File("DAILY").find("\\\"day\\\":4,\\\"score\\\":40"), std::string::npos) << g.File("DAILY");

    // Play again: the same day's game, now practice, whatever it scores.
    g.Press(std::string(kPanel) + "PlayAgainButton");
    g.Step();
    EXPECT_EQ(GameMode::Current().day, 4u);
    EXPECT_EQ(g.Get<GameManager>("GameManager").daily(), GameManager::Daily::Practice);
    const std::string before = g.File("DAILY");
    g.Run(1);
    EndGame(g, 90);
    EXPECT_EQ(TextOf(g, std::string(kPanel) + "ScoreRow/Caption"), "Practice: today's result stays 40");
    EXPECT_EQ(g.File("DAILY"), before) << "practice stores no daily result";
    EXPECT_EQ(g.data().PlayerLastScore(), 90) << "a practice game is still a game played";

    // The menu shows the day's result, and after a restart too.
    g.Object("SceneLoaderUi").SetActive(true); // the way back, as the ceiling wakes it
    g.Press(std::string(kPanel) + "BackButton");
    g.Run(1);
    ASSERT_EQ(g.scene(), 0);
    EXPECT_EQ(TextOf(g, kEntryResult), "Today's result: 40");
    g.Restart();
    g.Run(0.2);
    EXPECT_EQ(TextOf(g, kEntryResult), "Today's result: 40");

    // The next day is a new game to score.
    ClockAt(g, 2027, 1, 5);
    g.Step();
    EXPECT_EQ(TextOf(g, kEntry + std::string("/Label")), "Daily #5");
    EXPECT_EQ(TextOf(g, kEntryResult), "Today's game, the same for everyone");
}

TEST_F(DailyGameTest, AGameLeftPartWayIsTheDaysAttemptAndItsEndUpdatesIt) {
    FirstSceneGame g(test::SilentAds());
    g.engine->Module<GameRecorder>().storeLink = false;
    ClockAt(g, 2027, 1, 4);
    g.Run(0.2);
    g.Press(kEntry);
    ASSERT_EQ(g.scene(), 1);
    g.Run(1);
    g.data().PlayerHighScore(100000);
    g.Get<GameManager>("GameManager").Score(25);
    g.engine->Module<AppLifecycle>().Leaving(); // the window closed, pagehide
    EXPECT_EQ(g.data().Daily().score, 25) << "a daily game left is not lost";
    // A page back from the back-forward cache ends the same game later: the same attempt, not practice.
    EndGame(g, 60);
    EXPECT_EQ(g.data().Daily().score, 60);
    EXPECT_EQ(TextOf(g, std::string(kPanel) + "ScoreRow/Caption"), "TODAY'S RESULT");
}

TEST_F(DailyGameTest, TheEntryGoesInThroughTheInterstitialAsPlayDoes) {
    SimulatedAdNetwork::Settings immediate;
    immediate.interstitialIntervalSeconds = 0;
    FirstSceneGame g(immediate);
    g.engine->Module<GameRecorder>().storeLink = false; // the program's recorder, which begins the mode
    ClockAt(g, 2027, 1, 4);
    g.Run(1); // an interstitial has loaded
    ASSERT_TRUE(g.ads().IsInterstitialReady());
    g.Press(kEntry);
    EXPECT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::Interstitial);
    g.Run(3.1);
    EXPECT_EQ(g.scene(), 0) << "the menu waits behind the advertisement";
    g.Press("AdClose");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    EXPECT_EQ(GameMode::Current().kind, GameMode::Kind::Daily);
    EXPECT_EQ(GameMode::Current().day, 4u);
}

TEST_F(DailyGameTest, BeforeTheFirstDailyGameTheEntryHides) {
    FirstSceneGame g(test::SilentAds()); // its clock: June 2026
    g.Run(0.2);
    EXPECT_FALSE(g.Shown(kEntry));
    EXPECT_FALSE(g.Shown(kEntryResult));
    g.Press("PlayButton");
    EXPECT_EQ(GameMode::Current().kind, GameMode::Kind::Ordinary);
}

TEST_F(DailyGameTest, AChallengeAnsweredShowsBothResultsSideBySide) {
    for (bool friendVerified : {true, false}) {
        SCOPED_TRACE(friendVerified ? "verified friend" : "unverified friend");
        FirstSceneGame g(test::SilentAds());
        g.engine->Module<GameRecorder>().storeLink = false;
        g.Run(0.2);
        GameMode& next = GameMode::Next();
        next.kind = GameMode::Kind::Challenge;
        next.rowSeed = 77;
        ChallengeResults::Get().friendResult =
            ChallengeResult{112, friendVerified, friendVerified ? "" : "the hash differs", next};
        g.Press("PlayButton");
        ASSERT_EQ(g.scene(), 1);
        g.Run(1);
        EndGame(g, 87);
        const std::string sides = std::string(kPanel) + "ScoreRow/SideBySide/";
        ASSERT_TRUE(g.Shown(sides + "FriendScore"));
        EXPECT_EQ(TextOf(g, std::string(kPanel) + "Title"), "CHALLENGE");
        EXPECT_EQ(TextOf(g, std::string(kPanel) + "ScoreRow/Score"), "87");
        EXPECT_EQ(TextOf(g, sides + "FriendScore"), "112");
        EXPECT_EQ(TextOf(g, sides + "FriendVerified"), friendVerified ? "VERIFIED" : "NOT VERIFIED");
        EXPECT_EQ(TextOf(g, sides + "OwnVerified"), "VERIFIED");
        ASSERT_TRUE(ChallengeResults::Get().ownResult);
        EXPECT_EQ(ChallengeResults::Get().ownResult->score, 87);
        // The two scores stand apart, side by side.
        UiSystem::Rect own = g.ScreenRect(std::string(kPanel) + "ScoreRow/Score");
        UiSystem::Rect other = g.ScreenRect(sides + "FriendScore");
        EXPECT_LE(own.x1, other.x0);
        EXPECT_NEAR((own.y0 + own.y1) / 2, (other.y0 + other.y1) / 2, 1);
        EXPECT_FALSE(g.data().Daily().day) << "a challenge is no daily result";
        GameMode::Reset();
        ChallengeResults::Get() = {};
    }
}

} // namespace
} // namespace tp
