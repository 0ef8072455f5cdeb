// The simulated advertisement network: when its events arrive, how its cards behave.
#include "engine/ads/SimulatedAdNetwork.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace {

class SimulatedAdNetworkTest : public ::testing::Test {
  protected:
    void TearDown() override { AdNetwork::Set(nullptr); }
};

// A network installed as the program's provider, built in place so the test keeps a reference.
SimulatedAdNetwork& Install(SimulatedAdNetwork::Settings s = {}) {
    auto owned = std::make_unique<SimulatedAdNetwork>(s);
    SimulatedAdNetwork& ref = *owned;
    AdNetwork::Set(std::move(owned));
    for (const char* unit : {"REWARDED_VIDEO", "INTERSTITIAL", "BANNER"}) ref.Start("abcd1234", {unit});
    return ref;
}

TEST_F(SimulatedAdNetworkTest, AnswersComeInALaterFrameAndNotBeforeTheLatency) {
    for (double latency : {0.0, 0.5}) {
        Engine engine;
        SimulatedAdNetwork::Settings s;
        s.loadSeconds = latency;
        s.interstitialIntervalSeconds = 0;
        SimulatedAdNetwork& net = Install(s);
        int ready = 0;
        double at = -1;
        net.onInterstitialReady.Connect([&] {
            ++ready;
            at = engine.clock().Now();
        });
        engine.Step();
        net.LoadInterstitial();
        EXPECT_EQ(ready, 0) << "never inside the call";
        engine.RunFor(latency + 0.1);
        ASSERT_EQ(ready, 1) << latency;
        EXPECT_GE(at, 1.0 / 60 + latency - 1e-9);
        EXPECT_LE(at, 1.0 / 60 + latency + 1.0 / 60 + 1e-9);
        EXPECT_TRUE(net.IsInterstitialReady());
        AdNetwork::Set(nullptr);
    }
}

TEST_F(SimulatedAdNetworkTest, FillRateAndUnansweredLoadsAreSettings) {
    struct Case {
        double fill;
        bool answer;
        int minReady, maxReady, minFailed, maxFailed;
    } cases[] = {{1, true, 200, 200, 0, 0},
                 {0, true, 0, 0, 200, 200},
                 {0.5, true, 70, 130, 70, 130},
                 {1, false, 0, 0, 0, 0}};
    for (auto& c : cases) {
        Engine engine;
        SimulatedAdNetwork::Settings s;
        s.fillRate = c.fill;
        s.answerLoads = c.answer;
        s.loadSeconds = 0;
        s.interstitialCloseSeconds = 0;
        s.interstitialIntervalSeconds = 0;
        SimulatedAdNetwork& net = Install(s);
        int ready = 0, failed = 0;
        net.onInterstitialReady.Connect([&] { ++ready; });
        net.onInterstitialLoadFailed.Connect([&](AdError) { ++failed; });
        for (int i = 0; i < 200; ++i) {
            net.LoadInterstitial();
            engine.Step();
            if (net.IsInterstitialReady()) net.ShowInterstitial(), net.Close();
        }
        engine.Step(5);
        EXPECT_GE(ready, c.minReady) << c.fill;
        EXPECT_LE(ready, c.maxReady) << c.fill;
        EXPECT_GE(failed, c.minFailed) << c.fill;
        EXPECT_LE(failed, c.maxFailed) << c.fill;
        AdNetwork::Set(nullptr);
    }
}

TEST_F(SimulatedAdNetworkTest, UnitsThatWereNotStartedFailTheirLoadsLater) {
    Engine engine;
    auto owned = std::make_unique<SimulatedAdNetwork>();
    SimulatedAdNetwork& net = *owned;
    AdNetwork::Set(std::move(owned));
    AdError seen;
    int failed = 0;
    net.onInterstitialLoadFailed.Connect([&](AdError e) { seen = e, ++failed; });
    net.LoadInterstitial();
    EXPECT_EQ(failed, 0);
    engine.Step();
    EXPECT_EQ(failed, 1);
    EXPECT_NE(seen.code, 0);
    net.Start("short", {"INTERSTITIAL"}); // a key that is not 8 characters starts nothing
    net.LoadInterstitial();
    engine.Step();
    EXPECT_EQ(failed, 2);
}

TEST_F(SimulatedAdNetworkTest, TheBannerIsAStripAlongTheBottomOfTheSafeArea) {
    Engine engine({.screenWidth = 1080, .screenHeight = 2340});
    engine.Module<UiSystem>().SetSafeAreaInsets({0, 120, 0, 90});
    SimulatedAdNetwork& net = Install();
    net.onBannerLoaded.Connect([&] { net.DisplayBanner(); });
    net.LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom);
    engine.RunFor(0.6);
    ASSERT_TRUE(net.bannerShown());
    UiSystem::Rect r = engine.Module<UiSystem>().ScreenRect(*engine.Find("AdBannerStrip"));
    EXPECT_NEAR(r.y0, 90, 0.5);
    EXPECT_NEAR(r.x0, 0, 0.5);
    EXPECT_NEAR(r.x1, 1080, 0.5);
    EXPECT_GT(r.height(), 50);

    net.DestroyBanner();
    engine.Step();
    EXPECT_FALSE(net.bannerShown());
    EXPECT_EQ(engine.Find("AdBannerStrip"), nullptr);
    // A load answered after the banner was destroyed shows nothing.
    int loaded = 0;
    net.onBannerLoaded.Connect([&] { ++loaded; });
    net.LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom);
    net.DestroyBanner();
    engine.RunFor(1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(net.bannerShown());
}

TEST_F(SimulatedAdNetworkTest, TheRewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    for (double watched : {5.0, 15.0}) {
        Engine engine;
        auto& audio = engine.Module<AudioSystem>();
        SimulatedAdNetwork& net = Install();
        int rewarded = 0;
        net.onRewardedVideoRewarded.Connect([&](AdPlacement) { ++rewarded; });
        engine.RunFor(0.6);
        ASSERT_TRUE(net.IsRewardedVideoAvailable());
        net.ShowRewardedVideo();
        EXPECT_EQ(net.shownCard(), SimulatedAdNetwork::Card::RewardedVideo);
        EXPECT_FALSE(net.IsRewardedVideoAvailable());
        EXPECT_TRUE(audio.device().paused());
        engine.RunFor(watched);
        const std::string countdown = engine.Find("AdCountdown")->GetComponent<Text>()->text;
        EXPECT_EQ(countdown, watched < 15 ? "Reward in 10 s" : "Reward earned");
        EXPECT_TRUE(net.Close());
        EXPECT_EQ(rewarded, 0) << "never inside the call";
        engine.Step();
        EXPECT_EQ(rewarded, watched < 15 ? 0 : 1) << watched;
        EXPECT_FALSE(audio.device().paused());
        engine.RunFor(0.6);
        EXPECT_TRUE(net.IsRewardedVideoAvailable()) << "the next video loads by itself";
        AdNetwork::Set(nullptr);
    }
}

TEST_F(SimulatedAdNetworkTest, ACardsShadeCoversTheWholeScreenNotchAndGestureBarToo) {
    Engine engine({.screenWidth = 1440, .screenHeight = 3200});
    engine.Module<UiSystem>().SetSafeAreaInsets({0, 160, 0, 96});
    SimulatedAdNetwork::Settings s;
    s.interstitialIntervalSeconds = 0; // one at once
    SimulatedAdNetwork& net = Install(s);
    net.LoadInterstitial();
    engine.RunFor(0.6);
    net.ShowInterstitial();
    ASSERT_EQ(net.shownCard(), SimulatedAdNetwork::Card::Interstitial);
    auto shade = [&] { return engine.Module<UiSystem>().ScreenRect(*engine.Find("AdShade")); };
    UiSystem::Rect r = shade();
    EXPECT_NEAR(r.x0, 0, 0.01);
    EXPECT_NEAR(r.y0, 0, 0.01);
    EXPECT_NEAR(r.x1, 1440, 0.01);
    EXPECT_NEAR(r.y1, 3200, 0.01);
    engine.Module<UiSystem>().SetSafeAreaInsets({40, 0, 0, 0}); // the phone turned: the insets moved
    engine.Step();
    r = shade();
    EXPECT_NEAR(r.x0, 0, 0.01);
    EXPECT_NEAR(r.y1, 3200, 0.01);
}

TEST_F(SimulatedAdNetworkTest, ACardIsMarkedAsAnAdvertisementAndCoversTheGame) {
    Engine engine;
    GameObject& ui = engine.activeScene().Create("GameCanvas");
    ui.AddComponent<Canvas>();
    GameObject& gameButton = engine.activeScene().Create("GameButton", &ui); // fills the screen
    gameButton.AddComponent<Image>();
    int pressed = 0;
    gameButton.AddComponent<Button>().onClick.push_back([&] { ++pressed; });
    SimulatedAdNetwork::Settings s;
    s.interstitialIntervalSeconds = 0;
    SimulatedAdNetwork& net = Install(s);
    net.LoadInterstitial();
    engine.RunFor(0.6);
    net.ShowInterstitial();
    ASSERT_EQ(net.shownCard(), SimulatedAdNetwork::Card::Interstitial);
    EXPECT_EQ(engine.Find("AdBadgeText")->GetComponent<Text>()->text, "Advertisement");
    auto& in = engine.Module<Input>();
    in.Down(0, {540, 300});
    engine.Step();
    in.Up(0, {540, 300});
    engine.Step();
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(engine.Find("AdCountdown")->GetComponent<Text>()->text, "Close in 3");
    EXPECT_EQ(engine.Find("AdClose"), nullptr); // hidden until it may be used
    engine.RunFor(3);
    UiSystem::Rect r = engine.Module<UiSystem>().ScreenRect(*engine.Find("AdClose"));
    in.Down(0, {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
    engine.Step();
    in.Up(0, {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2});
    engine.Step();
    EXPECT_EQ(net.shownCard(), SimulatedAdNetwork::Card::None);
    EXPECT_EQ(pressed, 0);
    engine.Step();
    EXPECT_EQ(engine.Find("AdCard"), nullptr);
    in.Down(0, {540, 300});
    engine.Step();
    in.Up(0, {540, 300});
    engine.Step();
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace tp
