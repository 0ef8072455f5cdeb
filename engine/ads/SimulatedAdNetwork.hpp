// SimulatedAdNetwork: the advertisement provider this build ships, showing its advertisements as cards
// drawn by the engine's interface.
//
//   interstitial    a full-screen card; its close button appears after `interstitialCloseSeconds`
//   rewarded video  a full-screen card with a countdown; closing it after the countdown grants the
//                   reward, closing it earlier grants nothing
//   banner          a strip along the bottom of the safe area
//
// Every card says plainly that it is an advertisement, covers the game's own buttons, and pauses the
// game's sound while it is shown. Fill rate, load latency and unanswered loads are settings, so tests can
// make loads fail, succeed late or never:
//
//     SimulatedAdNetwork::Settings s;
//     s.fillRate = 0;                                 // every load fails
//     auto net = std::make_unique<SimulatedAdNetwork>(s);
//     AdNetwork::Set(std::move(net));
//
// Like a real network it caps how often an interstitial is ready: at most once per
// `interstitialIntervalSeconds` (120 s, the Ad Placement API's default frequency), counted from the network's
// start and from the last interstitial shown. A load asked for sooner is answered when the interval has run
// out, so a player who presses play at once meets no advertisement. Tests that need one at once set it to 0.
//
// Events are queued and delivered by the AdCardSystem module in a later frame than the call that caused
// them (and no earlier than the latency), on the main thread: a failed load asked for again from its own
// handler is answered in the next frame, never inside the handler. Times are game time.
// Only one card is shown at a time; Show* calls while one is shown, or with nothing loaded, do nothing.
#pragma once

#include "engine/ads/AdNetwork.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/object/Object.hpp"
#include "engine/render/Sprite.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tp {

class Engine;
class GameObject;
class Image;
class Text;

class SimulatedAdNetwork : public AdNetwork {
  public:
    struct Settings {
        double fillRate = 1;                      ///< chance, 0 to 1, that a load fills
        double loadSeconds = 0.5;                 ///< from a load request to its answer, seconds
        double interstitialIntervalSeconds = 120; ///< least time between interstitials, and before the first
        bool answerLoads = true;                  ///< false: loads are never answered
        double interstitialCloseSeconds = 3;      ///< until the interstitial's close button appears
        bool interstitialShowFails = false;       ///< a ready interstitial is used up without showing
        double rewardedSeconds = 15;              ///< length of the rewarded video
        double rewardedRetrySeconds = 5;          ///< after an unfilled rewarded video, until the next load
        std::uint64_t seed = 1;                   ///< of the fill draws (the game's random stays untouched)
    };
    /// How the cards look; the game sets its own pictures (null: plain colour).
    struct Look {
        const Sprite* panel = nullptr;
        const Sprite* button = nullptr;
        Color shade{0.02f, 0.05f, 0.1f, 0.85f};
        Color panelColor{0.07f, 0.21f, 0.35f, 1};
        Color badgeColor{1, 0.83f, 0.36f, 1};
        Color buttonColor{0.09f, 0.58f, 0.52f, 1};
        Color bannerColor{0.93f, 0.97f, 1, 1};
        Color textColor{1, 1, 1, 1};
        Color bannerTextColor{0.04f, 0.12f, 0.23f, 1};
    };
    enum class Card { None, Interstitial, RewardedVideo };

    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(Settings settings);
    ~SimulatedAdNetwork() override;

    Settings settings;
    Look look;

    void Start(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    int StartCount() const override { return starts_; }
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void DestroyBanner() override;
    float BannerHeight(BannerSize) const override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;

    Card shownCard() const { return card_; }
    bool bannerShown() const;
    /// True once the interstitial's close button shows, or for a rewarded video at any time.
    bool canClose() const;
    /// The close button's press; false when no card can be closed now.
    bool Close();
    /// Seconds of the rewarded video still to watch (0 when none is shown or it has ended).
    double rewardedSecondsLeft() const;

    int interstitialLoads() const { return interstitialLoads_; }
    /// The game's sound state as the game last told it; none before.
    std::optional<bool> gameSound() const { return gameSound_; }
    void SetGameSound(bool on) override { gameSound_ = on; }
    int bannerLoads() const { return bannerLoads_; }

    /// Delivers the events that are due and updates the shown card (AdCardSystem calls it each frame).
    void Tick(Engine& engine) override;

  private:
    enum class Load { None, Loading, Loaded };
    struct Pending {
        std::int64_t dueTicks;
        std::uint64_t afterFrame; ///< delivered in a frame after this one
        std::function<void()> run;
    };
    void Later(double seconds, std::function<void()> run);
    bool Fills();
    bool Started(const char* unit) const { return units_.count(unit) > 0; }
    void LoadRewarded();
    std::int64_t NowTicks() const;
    void ShowCard(Card card);
    void HideCard();
    void BuildCard(Engine& engine);
    void BuildBanner(Engine& engine);
    void RefreshCard(Engine& engine);

    Random rng_;
    int starts_ = 0;
    int interstitialLoads_ = 0;
    std::optional<bool> gameSound_;
    int bannerLoads_ = 0;
    std::set<std::string> units_;
    Load interstitial_ = Load::None;
    Load rewarded_ = Load::None;
    Load banner_ = Load::None;
    std::uint64_t bannerGeneration_ = 0; ///< a destroyed banner's late answer is dropped
    std::vector<Pending> queue_;
    bool startedClock_ = false;
    std::int64_t nextInterstitialTicks_ = 0; ///< no interstitial is ready before this (engine ticks)

    Card card_ = Card::None;
    std::int64_t cardShownAt_ = 0; ///< engine ticks
    std::int64_t nowTicks_ = 0;
    bool watched_ = false;
    Ref<GameObject> cardRoot_;
    Ref<GameObject> closeButton_;
    Ref<Text> countdownText_;
    Ref<Image> progress_;
    Ref<GameObject> bannerRoot_;
};

} // namespace tp
