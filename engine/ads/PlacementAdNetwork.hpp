// PlacementAdNetwork: the advertisement network of a web page, over the H5 Games Ads Ad Placement API
// (adBreak() / adConfig() of the network's loader script), behind the AdNetwork interface.
//
//   interstitial    adBreak type 'start' for the first of the page's life, 'next' after it
//   rewarded video  adBreak type 'reward': its beforeReward(showAdFn) makes the video available,
//                   showAdFn() shows it, adViewed is the reward, adDismissed a close without one
//   banner          a display unit in the page's strip below the game (the game keeps that strip clear)
//
// The page's side (web/ads.js) loads the network, waits for the network's own consent flow and only then
// calls adConfig(); every callback of the network becomes a PlacementEvent that this class takes once a
// frame and turns into the interface's events, delivered in the frame after (on the main thread, never
// inside the call that caused them, as the simulated network does). The game's sound is paused from the
// network's beforeAd to its afterAd (or adBreakDone).
//
// Every break ends with adBreakDone, whether an ad showed or not. An interstitial's break is asked for only
// when the game shows one, in front of what the player chose to do: its end is the interstitial's close,
// whatever its breakStatus (viewed, notReady, noAdPreloaded, frequencyCapped, timeout, error, other ...), so
// the play the player pressed for goes on. After a break that showed nothing the next is ready no sooner than
// `retrySeconds` (or the whole interval after 'frequencyCapped'), so a network with nothing to show is not
// asked for one at every press; after one that showed, no sooner than `interstitialIntervalSeconds` (the Ad
// Placement API's default frequency hint; the first placement of a page is not capped by the network, and
// not here either). An interstitial's break that has no ad on screen within `interstitialWaitSeconds` is
// given up as a 'timeout' and closes: the player is not kept waiting on the network. A reward's break the
// network never answers counts as done with status "timeout" after `breakTimeoutSeconds`. Only one ad is on
// screen at a time: a show asked for while another is open does nothing.
//
// The game's sound state goes to the page (adConfig's sound), which also mutes the page's audio inside
// beforeAd, before the ad is up.
//
// Tests drive it through a PlacementBridge of their own; PagePlacements() is the page's bridge, or null
// where the program has no such page (desktop, headless, a web build without a publisher id).
#pragma once

#include "engine/ads/AdNetwork.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tp {

class Engine;

struct PlacementEvent {
    enum class Kind {
        Ready,        ///< the network has run its consent flow and adConfig's onReady came
        BeforeAd,     ///< an ad of break `id` is about to cover the page
        AfterAd,      ///< it has gone
        BeforeReward, ///< break `id` (type reward) has a video to offer
        AdViewed,     ///< the video of break `id` was watched to its end
        AdDismissed,  ///< it was closed before its end
        BreakDone,    ///< adBreakDone of break `id`, with its breakStatus in `status`
        BannerFilled, ///< the display unit of banner request `id` got an ad
        BannerUnfilled,
    };
    Kind kind = Kind::Ready;
    int id = 0;
    std::string status;
};

/// The page's side of the network, as the adapter calls it.
class PlacementBridge {
  public:
    virtual ~PlacementBridge() = default;
    /// Loads the network, runs its consent flow, then configures it; answers Ready.
    virtual void Configure() = 0;
    /// adBreak({type, name, ...}) whose callbacks come back tagged with `id`.
    virtual void Break(int id, const std::string& type, const std::string& name) = 0;
    /// Calls the showAdFn that break `id`'s beforeReward passed.
    virtual void ShowReward(int id) = 0;
    /// Places a display unit in the banner strip (hidden) and requests its ad, answered for `id`.
    virtual void LoadBanner(int id) = 0;
    /// Whether the build has a display unit for the banner.
    virtual bool HasBanner() const = 0;
    /// Where the strip goes: fractions of the screen, from its left and bottom edges.
    virtual void PlaceBanner(float left, float bottom, float width, float height) = 0;
    virtual void ShowBanner() = 0;
    virtual void RemoveBanner() = 0;
    /// Whether the game makes any sound (adConfig's sound 'on' or 'off').
    virtual void SetSound(bool on) = 0;
    /// The events since the last call, oldest first.
    virtual std::vector<PlacementEvent> Take() = 0;
};

/// The page's bridge, or null where there is none.
std::unique_ptr<PlacementBridge> PagePlacements();

class PlacementAdNetwork : public AdNetwork {
  public:
    struct Settings {
        double interstitialIntervalSeconds = 120; ///< least time after an interstitial that showed
        double retrySeconds = 30;                 ///< before a break that showed nothing is tried again
        double breakTimeoutSeconds = 15;          ///< an unanswered reward break counts as done after it
        double interstitialWaitSeconds = 4;       ///< an interstitial with no ad up by then is given up
        double bannerRetrySeconds = 30;           ///< before an unfilled banner is requested again
    };

    explicit PlacementAdNetwork(std::unique_ptr<PlacementBridge> bridge);
    PlacementAdNetwork(std::unique_ptr<PlacementBridge> bridge, Settings settings);

    Settings settings;

    void Start(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    int StartCount() const override { return starts_; }
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void DestroyBanner() override;
    float BannerHeight(BannerSize size) const override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void SetGameSound(bool on) override;
    void Tick(Engine& engine) override;

    /// True while an ad of the network covers the page.
    bool adShown() const { return shownBreak_ != 0; }

  private:
    enum class Kind { Interstitial, Reward };
    struct OpenBreak {
        Kind kind;
        std::int64_t askedTicks;
        bool shown = false;   ///< its beforeAd came
        bool offered = false; ///< reward: its beforeReward came
        bool asked = false;   ///< reward: showAdFn was called
    };
    enum class Load { None, Waiting, Ready };

    void Later(std::function<void()> run) { next_.push_back(std::move(run)); }
    bool Started(const char* unit) const { return units_.count(unit) > 0; }
    bool InterstitialOpen() const;
    bool Busy() const;
    void Handle(const PlacementEvent& e);
    void Done(int id, const std::string& status);
    std::int64_t Ticks(double seconds) const;
    void PlaceBanner(Engine& engine);

    std::unique_ptr<PlacementBridge> bridge_;
    int starts_ = 0;
    int sound_ = -1; ///< as last told to the page, -1 before
    bool configured_ = false;
    bool ready_ = false;
    std::set<std::string> units_;
    std::int64_t now_ = 0; ///< engine ticks at the last Tick
    std::vector<std::function<void()>> next_;

    int lastId_ = 0;
    std::map<int, OpenBreak> open_;
    int shownBreak_ = 0; ///< the break whose ad covers the page, 0 for none
    bool firstInterstitial_ = true;

    Load interstitial_ = Load::None;
    std::int64_t interstitialAfter_ = 0; ///< ticks before which none is ready

    int rewardBreak_ = 0; ///< the break offering (or about to offer) a video
    std::int64_t rewardAfter_ = 0;

    enum class Banner { None, Waiting, Asked, Filled } banner_ = Banner::None;
    int bannerId_ = 0;
    std::array<float, 4> bannerPlace_{}; ///< as last told to the page
    std::int64_t bannerAfter_ = 0;
};

} // namespace tp
