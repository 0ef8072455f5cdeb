// AdNetwork: the advertisement network the game talks to.
//
// The game starts the network with an application key and ad units, loads and
// shows interstitials, shows a banner at the bottom, and offers rewarded
// videos. Results arrive as events, always on the main thread and never inside
// the call that caused them (a provider queues them for a later frame), so a
// handler that asks again "at once" after a failure cannot recurse.
//
// AdNetwork::Get() is the provider of the running program. Until one is set it
// is a network that never fills: loads fail quietly and nothing is ever ready.
#pragma once

#include "engine/core/Signal.hpp"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tp {

class Engine;

struct AdError {
    int code = 0;
    std::string message;
};

struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class BannerSize { Banner, AdaptiveSmart };
enum class BannerPosition { Top, Bottom };

class AdNetwork {
  public:
    /// Height of the banner's strip, reference pixels, along the bottom of the safe area.
    static constexpr float kBannerHeight = 160;

    virtual ~AdNetwork() = default;

    /// Starts the network with the application key for the given ad units
    /// ("REWARDED_VIDEO", "INTERSTITIAL", "BANNER").
    virtual void Start(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual int StartCount() const = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void DestroyBanner() = 0;
    /// How tall a banner of this size is, in interface reference pixels (1080 x 1920), so that the game
    /// can keep its strip clear before it shows. 0: no banner can show (none here, or not started).
    virtual float BannerHeight(BannerSize) const { return 0; }

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    /// Whether the game makes any sound now (music or sound switched on), for a network that plays its ads
    /// muted when the game is silent. The game tells it at start and at every change.
    virtual void SetGameSound(bool on) {}

    /// Delivers what is due; the AdCardSystem module calls it late in every frame.
    virtual void Tick(Engine&) {}

    Signal<> onInterstitialReady;
    Signal<AdError> onInterstitialLoadFailed;
    Signal<> onInterstitialShown;
    Signal<> onInterstitialClosed;
    Signal<> onBannerLoaded;
    Signal<AdError> onBannerLoadFailed;
    Signal<AdPlacement> onRewardedVideoRewarded;

    /// The running program's provider.
    static AdNetwork& Get();
    /// Replaces the provider (the program at start-up, tests); nullptr restores the never-filling one.
    static void Set(std::unique_ptr<AdNetwork> network);

  protected:
    /// While an advertisement covers the game its sound is paused; afterwards it is as it was before.
    void PauseGameSound(bool pause);

  private:
    bool soundWasPaused_ = false;
};

/// Never fills: every load is accepted and nothing ever becomes ready. No events.
class NullAdNetwork : public AdNetwork {
  public:
    void Start(const std::string&, const std::vector<std::string>&) override { ++starts_; }
    int StartCount() const override { return starts_; }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial() override {}
    void LoadBanner(BannerSize, BannerPosition) override { ++bannerLoads; }
    void DisplayBanner() override {}
    void DestroyBanner() override { ++bannerDestroys; }
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo() override {}

    int interstitialLoads = 0;
    int bannerLoads = 0;
    int bannerDestroys = 0;

  private:
    int starts_ = 0;
};

} // namespace tp
