// The way between the menu and the play scene, with the interstitial gate, from the program's first scene.
#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/flow/MyAdNetworkAd.hpp"
#include "game/flow/SceneLoaderUii.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace {

using test::FirstSceneGame;

SimulatedAdNetwork::Settings Silent() {
    SimulatedAdNetwork::Settings s;
    s.answerLoads = false; // nothing is ever ready
    return s;
}

// Interstitials as soon as they load, without the network's interval between them.
SimulatedAdNetwork::Settings Immediate() {
    SimulatedAdNetwork::Settings s;
    s.interstitialIntervalSeconds = 0;
    return s;
}

// From the play scene back to the menu as a game over does: the ceiling wakes the preloader, then the back
// button leaves.
void BackToMenu(FirstSceneGame& g) {
    ASSERT_EQ(g.scene(), 1);
    g.Object("SceneLoaderUi").SetActive(true);
    g.Step();
    g.Get<SceneLoaderUii>("SceneLoaderUi").LoadUiScene();
    g.Step();
}

bool Traced(std::string_view event, std::string_view key, const nlohmann::ordered_json& value) {
    for (auto& j : Trace::Parsed(event))
        if (j.contains(key) && j[std::string(key)] == value) return true;
    return false;
}

TEST(SceneFlowTest, WithAdsOffTheNetworkIsNeverStartedAndPlayEntersAtOnce) {
    FirstSceneGame g({}, /*showAds=*/false);
    g.Run(0.2);
    EXPECT_EQ(g.ads().StartCount(), 0);
    EXPECT_EQ(g.ads().interstitialLoads(), 0);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
    EXPECT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::None);
}

TEST(SceneFlowTest, TheNetworkHearsWhetherTheGamePlaysAnySoundAtStartAndAtEachSwitch) {
    FirstSceneGame g(Silent());
    EXPECT_EQ(g.ads().gameSound(), true);
    struct Step {
        bool music, sound, told;
    } steps[] = {{false, true, true}, {false, false, false}, {true, false, true}, {false, false, false}};
    for (auto& s : steps) {
        g.data().Music(s.music);
        g.data().Sound(s.sound);
        g.Step();
        EXPECT_EQ(g.ads().gameSound(), s.told) << "music " << s.music << ", sound " << s.sound;
    }
    // The advertisement object outlives the menu: a switch in the play scene is heard too.
    g.Run(0.2);
    g.Press("PlayButton");
    ASSERT_EQ(g.scene(), 1);
    g.data().Sound(true);
    g.Step();
    EXPECT_EQ(g.ads().gameSound(), true);
}

TEST(SceneFlowTest, PlayInTheFirstTenthOfASecondDoesNothing) {
    FirstSceneGame g(Silent());
    g.Press("PlayButton"); // up on the third frame: 0.05 s
    g.Run(1);
    EXPECT_EQ(g.scene(), 0);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
}

TEST(SceneFlowTest, ThePlaySceneFindsItsFirstPicturesPaintedAheadForItsCameraWhileTheMenuShows) {
    for (bool showAds : {true, false}) { // the banner's strip the play scene keeps changes its camera
        SCOPED_TRACE(showAds ? "advertisements on" : "advertisements off");
        FirstSceneGame g(Silent(), showAds);
        auto& render = g.engine->Module<RenderSystem>(); // drawn, offscreen
        const Sprite* rink = Sprite::Find("rink");
        const Sprite* background = Sprite::Find("background_1");
        const Sprite* bubble = Sprite::Find("bubble_1");
        auto allPainted = [&] {
            for (const Sprite* s : {rink, background, bubble}) {
                bool finished = false;
                if (!render.PaintedAhead(s, &finished) || !finished) return false;
            }
            return true;
        };
        // The painting keeps to a few milliseconds a frame, so a slow build (sanitizers, a loaded machine)
        // takes more frames: wait for it, within a minute of game time.
        g.Run(1);
        for (int frame = 0; frame < 3600 && !allPainted(); ++frame) g.Step();
        for (const Sprite* s : {rink, background, bubble}) {
            bool finished = false;
            EXPECT_TRUE(render.PaintedAhead(s, &finished) && finished) << s->name;
        }
        g.Press("PlayButton");
        ASSERT_EQ(g.scene(), 1);
        g.Step();
        EXPECT_FALSE(render.PaintedAhead(rink)) << "painted for another size than the play scene asks for";
        EXPECT_FALSE(render.PaintedAhead(background));
    }
}

TEST(SceneFlowTest, WithNoInterstitialReadyPlayEntersAtOnceShowingNothing) {
    FirstSceneGame g(Silent());
    g.Run(1);
    EXPECT_EQ(g.ads().StartCount(), 3); // one start per ad unit
    EXPECT_EQ(g.ads().interstitialLoads(), 1);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
    EXPECT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::None);
}

TEST(SceneFlowTest, AReadyInterstitialIsShownAndThePlaySceneEnteredOnlyWhenItCloses) {
    FirstSceneGame g(Immediate()); // every load fills after 0.5 s
    g.Run(1);
    EXPECT_EQ(g.LogCount("Ad Ready"), 1);
    g.Press("PlayButton");
    ASSERT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::Interstitial);
    EXPECT_TRUE(g.engine->Module<AudioSystem>().device().paused());
    EXPECT_FALSE(g.Object("AdClose").activeSelf()); // not before a few seconds
    EXPECT_FALSE(g.ads().Close());
    g.Run(2.5);
    EXPECT_EQ(g.scene(), 0);
    g.Run(0.6);
    ASSERT_TRUE(g.Object("AdClose").activeSelf());

    g.Press("AdClose");
    // The close is reported in the next frame: only then are the next load and the play scene asked for.
    EXPECT_EQ(g.scene(), 0);
    EXPECT_EQ(g.ads().interstitialLoads(), 1);
    EXPECT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::None);
    g.Step();
    EXPECT_EQ(g.scene(), 1);
    EXPECT_EQ(g.ads().interstitialLoads(), 2);
    EXPECT_EQ(g.LogCount("Interstitial Ad Closed"), 1);
    EXPECT_FALSE(g.engine->Module<AudioSystem>().device().paused());
    EXPECT_TRUE(Traced("ad_event", "name", "interstitial_closed"));
    EXPECT_TRUE(Traced("scene_change", "build_index", 1));
}

// As a real network caps them: none in the first two minutes, none within two minutes of the last one shown.
TEST(SceneFlowTest, AnInterstitialIsReadyAtMostOncePerIntervalCountedFromTheStartAndTheLastShown) {
    FirstSceneGame g; // the network's own interval: 120 s
    g.Run(1);
    g.Press("PlayButton"); // a new player pressing play at once meets no advertisement
    EXPECT_EQ(g.scene(), 1);
    EXPECT_EQ(g.LogCount("Ad Ready"), 0);
    BackToMenu(g);
    g.Run(117); // about 118 s since the start: the load asked for at once is still unanswered
    EXPECT_EQ(g.LogCount("Ad Ready"), 0);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
    BackToMenu(g);
    g.Run(2.5);
    EXPECT_EQ(g.LogCount("Ad Ready"), 1);
    g.Press("PlayButton");
    ASSERT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::Interstitial);
    double shownAt = g.engine->clock().Now();
    g.Run(3.1);
    g.Press("AdClose");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    EXPECT_EQ(g.ads().interstitialLoads(), 2);
    BackToMenu(g);
    g.Run(0.5);
    g.Press("PlayButton"); // the next load waits for two minutes after the last one shown
    EXPECT_EQ(g.scene(), 1);
    BackToMenu(g);
    g.Run(shownAt + 119 - g.engine->clock().Now());
    EXPECT_EQ(g.LogCount("Ad Ready"), 1);
    g.Run(1.5);
    EXPECT_EQ(g.LogCount("Ad Ready"), 2);
}

TEST(SceneFlowTest, AnInterstitialThatFailsToShowLeavesTheMenuUntilPlayIsPressedAgain) {
    SimulatedAdNetwork::Settings s = Immediate();
    s.interstitialShowFails = true;
    FirstSceneGame g(s);
    g.Run(1);
    g.Press("PlayButton");
    g.Run(1);
    EXPECT_EQ(g.scene(), 0);
    EXPECT_EQ(g.ads().shownCard(), SimulatedAdNetwork::Card::None);
    g.Press("PlayButton"); // nothing ready any more: in at once
    EXPECT_EQ(g.scene(), 1);
}

TEST(SceneFlowTest, AFailedLoadIsAskedForAgainOncePerFrameNeverWithinTheFrame) {
    SimulatedAdNetwork::Settings s = Immediate();
    s.fillRate = 0;
    s.loadSeconds = 0; // answered as soon as the network may: the next frame
    FirstSceneGame g(s);
    g.Step(10);
    EXPECT_EQ(g.LogCount("Ad FaildedToLoad"), 10);
    EXPECT_EQ(g.ads().interstitialLoads(), 11);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
}

TEST(SceneFlowTest, ReturningToTheMenuKeepsTheFirstAdObjectAndStartsTheNetworkOnce) {
    FirstSceneGame g(Silent());
    MyAdNetworkAd* first = MyAdNetworkAd::instance.Get();
    ASSERT_TRUE(first);
    for (int visit = 0; visit < 2; ++visit) {
        g.Run(0.2);
        g.Press("PlayButton");
        g.Step();
        BackToMenu(g);
        ASSERT_EQ(g.scene(), 0);
        g.Step(); // the copies have removed themselves
        EXPECT_EQ(g.CountOf("MyAdNetworkAdObj"), 1);
        EXPECT_EQ(g.CountOf("DataContainer"), 1);
        EXPECT_EQ(MyAdNetworkAd::instance.Get(), first);
        EXPECT_EQ(g.ads().StartCount(), 3);
        EXPECT_EQ(g.ads().interstitialLoads(), 1);
    }
    // The menu's preloader starts again, so play works as on the first visit.
    g.Run(0.2);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
}

TEST(SceneFlowTest, LeavingThePlaySceneClearsTheDoubleScoreAndTheBanner) {
    FirstSceneGame g(Immediate()); // the banner fills
    g.Run(1);
    g.Press("PlayButton");
    g.Run(3.1);
    g.Press("AdClose");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    g.Run(1);
    EXPECT_TRUE(g.ads().bannerShown());
    g.data().X2Score(true);
    BackToMenu(g);
    EXPECT_EQ(g.scene(), 0);
    EXPECT_FALSE(g.data().X2Score());
    EXPECT_FALSE(g.ads().bannerShown());
    EXPECT_TRUE(g.AnyObject("AdBanner") == nullptr);
}

TEST(SceneFlowTest, AGameEndsAtTheCeilingAndTheBackButtonReturnsToTheMenu) {
    FirstSceneGame g(Silent());
    g.Run(0.2);
    g.Press("PlayButton");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    Instantiate(Resources::Load("Prefab/normalBubble"),
                g.engine->FindWithTag("TopWall")->transform().position());
    g.Run(2);
    GameObject* panel = g.AnyObject("GameOverNormal");
    ASSERT_TRUE(panel && panel->activeSelf());
    GameObject* back = panel->FindChild("Panel")->FindChild("BackButton");
    for (int f = 0; f < 600 && !back->GetComponent<Button>()->interactable; ++f) g.Step();
    g.Press(*back);
    EXPECT_EQ(g.scene(), 0);
    EXPECT_EQ(g.data().PlayerPlayedCounter(), 1);
    // And round again.
    g.Run(0.2);
    g.Press("PlayButton");
    EXPECT_EQ(g.scene(), 1);
}

TEST(SceneFlowTest, TheDoubleScoreEndsEvenWhenTheWayBackIsNotReady) {
    FirstSceneGame g(Silent());
    g.Run(0.2);
    g.Press("PlayButton");
    g.data().X2Score(true);
    // Pressed before the menu's load has begun: the play scene stays, the double score is over anyway.
    g.Object("SceneLoaderUi").SetActive(true);
    SceneLoaderUii::loader.reset();
    g.Get<SceneLoaderUii>("SceneLoaderUi").LoadUiScene();
    g.Step(2);
    EXPECT_EQ(g.scene(), 1);
    EXPECT_FALSE(g.data().X2Score());
}

} // namespace
} // namespace tp
