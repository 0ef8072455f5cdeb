// The game-over panels' Play again button, from the program's first scene: the way into a new game
// without the menu, through the menu play button's gate.
#include "game/flow/PlayAgain.hpp"

#include "game/core/GameEvents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/MyAdNetworkAd.hpp"
#include "game/share/GameRecorder.hpp"
#include "tests/game/PlayGame.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"
#include "tools/ObjectPath.hpp"
#include "tools/ReplayRun.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace tp {
namespace {

using test::FirstSceneGame;

// Interstitials as soon as they load, without the network's interval between them.
SimulatedAdNetwork::Settings Immediate() {
    SimulatedAdNetwork::Settings s;
    s.interstitialIntervalSeconds = 0;
    return s;
}

std::size_t Traced(std::string_view event) {
    return Trace::Parsed(event).size();
}

TEST(PlayAgainTest, OnEitherPanelItShowsAfterTheTallyAndStartsANewGameThatReplaysVerified) {
    for (auto [score, panel] : {std::pair{40, "GameOverNormal"}, std::pair{140, "GameOverBest"}}) {
        SCOPED_TRACE(panel);
        std::vector<std::uint8_t> second;
        {
            FirstSceneGame g(test::SilentAds()); // no interstitial is ever ready: in at once
            g.engine->Module<GameRecorder>().storeLink = false;
            g.Run(0.2);
            g.Press("PlayButton");
            ASSERT_EQ(g.scene(), 1);
            g.data().PlayerHighScore(100);
            g.Run(1);
            g.Get<GameManager>("GameManager").Score(score);
            GameEvents::current->GameoverActivated();
            const std::string path = std::string(panel) + "/Panel/PlayAgainButton";
            GameObject* button = g.AnyObject(path);
            ASSERT_NE(button, nullptr);
            for (int frames = 0; Traced("tally_done") == 0 && frames < 60 * 60; ++frames) {
                ASSERT_FALSE(button->activeInHierarchy()) << "shown before the tally ended";
                g.Step();
            }
            g.Step();
            ASSERT_TRUE(button->activeInHierarchy());

            const int played = g.data().PlayerPlayedCounter();
            g.data().X2Score(true); // a double score won before this game lasts this visit only
            Ref<GameObject> ended = &g.Object("GameManager");
            g.Press(*button);
            ASSERT_EQ(g.scene(), 1);
            EXPECT_FALSE(ended) << "still the play scene that ended";
            g.Step();
            EXPECT_EQ(g.data().PlayerPlayedCounter(), played + 1) << "a new game was counted";
            EXPECT_FALSE(g.data().X2Score());
            EXPECT_EQ(g.Get<GameManager>("GameManager").Score(), 0);
            EXPECT_FALSE(g.Object(path).activeInHierarchy()) << "the new game's panel is hidden";

            // The new game is recorded from its own start, as one from the menu is: ended by the player
            // (back, then End game), so that its replay ends as it did.
            g.Run(1);
            g.engine->Module<Input>().Back();
            g.Step(2);
            g.Press("PausePanel/Panel/EndGameButton");
            for (int frames = 0; Traced("game_end") < 2 && frames < 60 * 5; ++frames) g.Step();
            ASSERT_EQ(Traced("game_end"), 2u);
            second = g.engine->Module<GameRecorder>().LastPayload();
        }
        ASSERT_FALSE(second.empty());
        ReplayRunOptions quiet;
        quiet.print = false;
        ReplayOutcome r = RunReplay(second, quiet);
        ASSERT_EQ(r.exitCode, 0) << r.refusal;
        EXPECT_TRUE(r.verified) << r.reason;
    }
}

TEST(PlayAgainTest, AReadyInterstitialIsShownFirstAndTheNewGameEnteredWhenItCloses) {
    FirstSceneGame g(Immediate()); // every load fills after 0.5 s
    g.Run(1);
    g.Press("PlayButton");
    g.Run(3.1);
    g.Press("AdClose");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    g.data().PlayerHighScore(100);
    g.Run(1); // the next interstitial has loaded
    ASSERT_TRUE(g.ads().IsInterstitialReady());
    g.Get<GameManager>("GameManager").Score(40);
    GameEvents::current->GameoverActivated();
    for (int frames = 0; Traced("tally_done") == 0 && frames < 60 * 60; ++frames) g.Step();
    g.Step();
    const int loads = g.ads().interstitialLoads();
    EXPECT_TRUE(g.ads().bannerShown());

    g.Press("GameOverNormal/Panel/PlayAgainButton");
    ASSERT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::Interstitial);
    EXPECT_FALSE(g.ads().bannerShown()) << "the game left keeps no banner";
    g.Run(3.1);
    EXPECT_EQ(Traced("scene_change"), 2u) << "still the game that ended, behind the advertisement";
    g.Press("AdClose");
    g.Step();
    EXPECT_EQ(g.scene(), 1);
    EXPECT_EQ(Traced("scene_change"), 3u);
    EXPECT_EQ(g.ads().interstitialLoads(), loads + 1);
    EXPECT_EQ(g.Get<GameManager>("GameManager").Score(), 0);
}

TEST(PlayAgainTest, AGameStartedInThePlaySceneHasNoGateAndBeginsAgainAtOnce) {
    test::PlayGame g; // no menu before it: no advertisement object
    ASSERT_FALSE(MyAdNetworkAd::instance);
    g.Get<GameManager>("GameManager").Score(3);
    GameEvents::current->GameoverActivated();
    for (int frames = 0; Traced("tally_done") == 0 && frames < 60 * 60; ++frames) g.engine->Step();
    g.engine->Step();
    Ref<GameObject> ended = &g.Object("GameManager");
    g.Press("GameOverBest/Panel/PlayAgainButton"); // 3 beats the first-run best of 0
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
    EXPECT_FALSE(ended) << "still the play scene that ended";
    EXPECT_EQ(g.Get<GameManager>("GameManager").Score(), 0);
    EXPECT_FALSE(g.Object("GameOverBest").activeSelf());
}

} // namespace
} // namespace tp
