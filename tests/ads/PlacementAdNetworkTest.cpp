// The page's advertisement network over the Ad Placement API, driven through a bridge of the test's own:
// what it asks of the page and when, and how the page's callbacks become the game's events.
#include "engine/ads/PlacementAdNetwork.hpp"

#include "engine/audio/AudioSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace tp {
namespace {

using K = PlacementEvent::Kind;

// The page as the test plays it: every call is written down, the events are the test's to send.
struct Page : PlacementBridge {
    std::vector<std::string> calls;
    std::vector<PlacementEvent> events;
    void Configure() override { calls.push_back("configure"); }
    void Break(int id, const std::string& type, const std::string& name) override {
        calls.push_back("break " + type + " " + name + " " + std::to_string(id));
        lastBreak = id;
    }
    void ShowReward(int id) override { calls.push_back("showReward " + std::to_string(id)); }
    void LoadBanner(int id) override { calls.push_back("loadBanner " + std::to_string(lastBanner = id)); }
    void PlaceBanner(float l, float b, float w, float h) override { place = {l, b, w, h}, ++placed; }
    void ShowBanner() override { calls.push_back("showBanner"); }
    void RemoveBanner() override { calls.push_back("removeBanner"); }
    void SetSound(bool on) override { calls.push_back(on ? "sound on" : "sound off"); }
    bool HasBanner() const override { return hasBanner; }
    bool hasBanner = true;
    std::vector<PlacementEvent> Take() override { return std::exchange(events, {}); }
    int lastBreak = 0, lastBanner = 0, placed = 0;
    std::array<float, 4> place{};
    int Count(std::string_view prefix) const {
        return int(
            std::count_if(calls.begin(), calls.end(), [&](auto& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

struct Counts {
    int ready = 0, failed = 0, shown = 0, closed = 0, rewarded = 0, bannerLoaded = 0, bannerFailed = 0;
    std::string lastError;
};

class PlacementAdNetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        n = {};
        auto owned = std::make_unique<Page>();
        page = owned.get();
        auto net = std::make_unique<PlacementAdNetwork>(std::move(owned));
        ads = net.get();
        AdNetwork::Set(std::move(net));
        ads->onInterstitialReady.Connect([this] { ++n.ready; });
        ads->onInterstitialLoadFailed.Connect([this](AdError e) { ++n.failed, n.lastError = e.message; });
        ads->onInterstitialShown.Connect([this] { ++n.shown; });
        ads->onInterstitialClosed.Connect([this] { ++n.closed; });
        ads->onRewardedVideoRewarded.Connect([this](AdPlacement) { ++n.rewarded; });
        ads->onBannerLoaded.Connect([this] { ++n.bannerLoaded; });
        ads->onBannerLoadFailed.Connect([this](AdError) { ++n.bannerFailed; });
    }
    void TearDown() override { AdNetwork::Set(nullptr); }

    void StartAll() {
        for (const char* unit : {"REWARDED_VIDEO", "INTERSTITIAL", "BANNER"}) ads->Start("abcd1234", {unit});
    }
    void Send(K kind, int id = 0, std::string status = {}) {
        page->events.push_back({kind, id, std::move(status)});
    }
    // Ready, with an interstitial loaded and the reward break answered with nothing to offer.
    void ReadyWithInterstitial() {
        StartAll();
        ads->LoadInterstitial();
        Send(K::Ready);
        engine.Step(3);
    }

    Engine engine;
    Page* page = nullptr;
    PlacementAdNetwork* ads = nullptr;
    Counts n;
};

TEST_F(PlacementAdNetworkTest, NothingIsAskedOfTheNetworkBeforeItsConsentFlowAndOnReady) {
    StartAll();
    EXPECT_EQ(page->calls, std::vector<std::string>{"configure"}) << "configured once for three units";
    ads->LoadInterstitial();
    ads->LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom);
    engine.RunFor(60);
    EXPECT_EQ(page->calls.size(), 1u);
    EXPECT_EQ(n.ready + n.failed + n.bannerLoaded + n.bannerFailed, 0);
    EXPECT_FALSE(ads->IsInterstitialReady());

    Send(K::Ready);
    engine.Step();
    EXPECT_EQ(n.ready, 0) << "in the frame after";
    EXPECT_EQ(page->Count("break reward bonus"), 1);
    EXPECT_EQ(page->Count("loadBanner"), 1);
    engine.Step();
    EXPECT_EQ(n.ready, 1);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_F(PlacementAdNetworkTest, AnInterstitialPausesTheSoundAndClosesInTheFrameAfterItsBreakIsDone) {
    auto& device = engine.Module<AudioSystem>().device();
    ReadyWithInterstitial();
    ads->ShowInterstitial();
    ASSERT_EQ(page->calls.back(), "break start play " + std::to_string(page->lastBreak))
        << "the first: 'start'";
    int id = page->lastBreak;
    // A second press of play before the ad is up still finds one ready, and its show does nothing.
    EXPECT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    EXPECT_EQ(page->Count("break start"), 1);

    Send(K::BeforeAd, id);
    engine.Step();
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_TRUE(device.paused()) << "at once, not a frame later";
    EXPECT_EQ(n.shown, 0);
    engine.Step();
    EXPECT_EQ(n.shown, 1);
    Send(K::AfterAd, id);
    Send(K::BreakDone, id, "viewed");
    engine.Step();
    EXPECT_FALSE(device.paused());
    EXPECT_EQ(n.closed, 0);
    engine.Step();
    EXPECT_EQ(n.closed, 1);

    // The next is ready no sooner than the interval after this one, and is a 'next'.
    ads->LoadInterstitial();
    engine.RunFor(119);
    EXPECT_EQ(n.ready, 1);
    engine.RunFor(1.1);
    EXPECT_EQ(n.ready, 2);
    ads->ShowInterstitial();
    EXPECT_EQ(page->calls.back(), "break next play " + std::to_string(page->lastBreak));
}

// The player pressed play for this break: whatever it ends with, the play goes on after it.
TEST_F(PlacementAdNetworkTest, ABreakThatShowsNothingStillClosesAndTheNextIsReadyLater) {
    struct Case {
        const char* status; ///< adBreakDone's breakStatus; "" for a network that never answers
        double retry;       ///< seconds until the next is ready
    } cases[] = {{"notReady", 30}, {"noAdPreloaded", 30},   {"error", 30}, {"timeout", 30}, {"other", 30},
                 {"", 30},         {"frequencyCapped", 120}};
    for (auto& c : cases) {
        SetUp();
        ReadyWithInterstitial();
        ads->ShowInterstitial();
        int id = page->lastBreak;
        if (*c.status) {
            Send(K::BreakDone, id, c.status);
            engine.Step(2);
        } else {
            engine.RunFor(3.9);
            EXPECT_EQ(n.closed, 0) << "a few seconds for the network to answer";
            engine.RunFor(0.2);
        }
        EXPECT_EQ(n.closed, 1) << c.status;
        EXPECT_EQ(n.failed + n.shown, 0) << c.status;
        EXPECT_FALSE(ads->IsInterstitialReady()) << "the next press of play goes in at once";
        ads->LoadInterstitial(); // the game asks for the next when one closes
        engine.RunFor(c.retry - 1);
        EXPECT_EQ(n.ready, 1) << c.status;
        engine.RunFor(1.1);
        EXPECT_EQ(n.ready, 2) << c.status;
        if (!*c.status) { // a late answer of the given-up break closes nothing again
            Send(K::BreakDone, id, "viewed");
            engine.Step(2);
            EXPECT_EQ(n.closed, 1);
        }
        TearDown();
    }
}

TEST_F(PlacementAdNetworkTest, AnInterstitialUpInTimeIsNotGivenUpHoweverLongItRuns) {
    ReadyWithInterstitial();
    ads->ShowInterstitial();
    int id = page->lastBreak;
    engine.RunFor(3);
    Send(K::BeforeAd, id);
    engine.RunFor(60);
    EXPECT_EQ(n.closed, 0) << "the ad's own length is the network's";
    EXPECT_TRUE(ads->adShown());
    Send(K::AfterAd, id);
    Send(K::BreakDone, id, "viewed");
    engine.Step(2);
    EXPECT_EQ(n.closed, 1);
    EXPECT_EQ(n.shown, 1);
}

TEST_F(PlacementAdNetworkTest, ThePageIsToldTheGameSoundOnlyWhenItChanges) {
    ads->SetGameSound(true);
    ads->SetGameSound(true);
    ads->SetGameSound(false);
    ads->SetGameSound(false);
    ads->SetGameSound(true);
    EXPECT_EQ(page->calls, (std::vector<std::string>{"sound on", "sound off", "sound on"}));
}

TEST_F(PlacementAdNetworkTest, TheRewardedVideoIsOfferedByBeforeRewardAndRewardedOnlyWhenViewed) {
    for (bool viewed : {true, false}) {
        SetUp();
        ReadyWithInterstitial();
        int offer = page->lastBreak;
        ASSERT_EQ(page->calls.back(), "break reward bonus " + std::to_string(offer));
        EXPECT_FALSE(ads->IsRewardedVideoAvailable());
        Send(K::BeforeReward, offer);
        engine.Step();
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
        ads->ShowRewardedVideo();
        ads->ShowRewardedVideo(); // a second call while one is open
        EXPECT_EQ(page->Count("showReward"), 1);
        EXPECT_FALSE(ads->IsRewardedVideoAvailable());
        ads->ShowInterstitial(); // nor an interstitial over it
        EXPECT_EQ(page->Count("break start"), 0);
        Send(K::BeforeAd, offer);
        engine.RunFor(60); // the video's length is the network's: no timeout
        EXPECT_TRUE(ads->adShown());
        EXPECT_EQ(page->Count("break reward"), 1);
        Send(viewed ? K::AdViewed : K::AdDismissed, offer);
        Send(K::AfterAd, offer);
        Send(K::BreakDone, offer, viewed ? "viewed" : "dismissed");
        engine.Step(2);
        EXPECT_FALSE(ads->adShown());
        EXPECT_EQ(n.rewarded, viewed ? 1 : 0);
        // the next video is asked for at once
        EXPECT_EQ(page->Count("break reward"), 2);
        TearDown();
    }
}

TEST_F(PlacementAdNetworkTest, NoVideoToOfferLeavesTheBonusWaitingAndAsksAgainLater) {
    ReadyWithInterstitial();
    Send(K::BreakDone, page->lastBreak, "noAdPreloaded"); // beforeReward never came
    engine.RunFor(29);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    EXPECT_EQ(page->Count("break reward"), 1);
    engine.RunFor(1.1);
    EXPECT_EQ(page->Count("break reward"), 2);

    // An offer passed over by the interstitial ('ignored') is renewed once the interstitial is done.
    int offer = page->lastBreak;
    Send(K::BeforeReward, offer);
    engine.Step();
    ads->ShowInterstitial();
    int play = page->lastBreak;
    Send(K::BreakDone, offer, "ignored");
    engine.Step(2);
    EXPECT_EQ(page->Count("break reward"), 2) << "not while the interstitial is open";
    Send(K::BreakDone, play, "viewed");
    engine.Step(2);
    EXPECT_EQ(page->Count("break reward"), 3);
}

TEST_F(PlacementAdNetworkTest, TheGameKeepsTheBannerStripClearOnlyWhereABannerCanShow) {
    EXPECT_EQ(ads->BannerHeight(BannerSize::AdaptiveSmart), 0) << "not started";
    StartAll();
    EXPECT_EQ(ads->BannerHeight(BannerSize::AdaptiveSmart), AdNetwork::kBannerHeight);
    page->hasBanner = false; // a build without a display unit
    EXPECT_EQ(ads->BannerHeight(BannerSize::AdaptiveSmart), 0);
}

TEST_F(PlacementAdNetworkTest, TheBannerIsShownWhenFilledAndAnUnfilledOneIsAskedForAgainLater) {
    engine.Module<UiSystem>().SetSafeAreaInsets({0, 120, 0, 90});
    ReadyWithInterstitial();
    ads->LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom);
    engine.Step();
    ASSERT_EQ(page->Count("loadBanner"), 1);
    // Where the game keeps its strip clear: the bottom of the safe area, 160 reference pixels high at the
    // interface's scale (1710 / 1920 of a pixel each here).
    ASSERT_EQ(page->placed, 1);
    EXPECT_FLOAT_EQ(page->place[1], 90.0f / 1920);
    EXPECT_FLOAT_EQ(page->place[2], 1);
    EXPECT_FLOAT_EQ(page->place[3], 160 * (1710.0f / 1920) / 1920);
    engine.Step(5);
    EXPECT_EQ(page->placed, 1) << "told again only when it moves";
    Send(K::BannerUnfilled, page->lastBanner);
    engine.Step(2);
    EXPECT_EQ(n.bannerFailed, 1);
    ads->LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom); // again at once, as the game does
    engine.RunFor(29);
    EXPECT_EQ(page->Count("loadBanner"), 1);
    engine.RunFor(1.1);
    ASSERT_EQ(page->Count("loadBanner"), 2);
    Send(K::BannerFilled, page->lastBanner);
    engine.Step(2);
    EXPECT_EQ(n.bannerLoaded, 1);
    ads->DisplayBanner();
    EXPECT_EQ(page->calls.back(), "showBanner");

    // A removed unit's late answer is dropped.
    int old = page->lastBanner;
    ads->DestroyBanner();
    ads->LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom);
    engine.Step();
    int fresh = page->lastBanner;
    ASSERT_NE(fresh, old);
    Send(K::BannerFilled, old);
    engine.Step(2);
    EXPECT_EQ(n.bannerLoaded, 1);
    Send(K::BannerFilled, fresh);
    engine.Step(2);
    EXPECT_EQ(n.bannerLoaded, 2);
}

} // namespace
} // namespace tp
