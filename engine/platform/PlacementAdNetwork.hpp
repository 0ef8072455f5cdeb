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
// A break that shows nothing reports its adBreakDone breakStatus (notReady, noAdPreloaded, frequencyCapped,
// timeout, error, other ...) as a failed load, so the game asks again as it does after a failure; the
// answer to that request waits `retrySeconds` (or the whole interval after 'frequencyCapped'), so a network
// with nothing to show is not asked for one every frame. After an interstitial that showed, the next is
// ready no sooner than `interstitialIntervalSeconds` (the Ad Placement API's default frequency hint; the
// first placement of a page is not capped by the network, and not here either). A break the network never
// answers counts as failed with status "timeout" after `breakTimeoutSeconds`. Only one ad is on screen at a
// time: a show asked for while another is open does nothing.
//
// Tests drive it through a PlacementBridge of their own; PagePlacements() is the page's bridge, or null
// where the program has no such page (desktop, headless, a web build without a publisher id).
#pragma once

#include "engine/platform/AdNetwork.hpp"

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
        double breakTimeoutSeconds = 15;          ///< an unanswered break counts as failed after it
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
