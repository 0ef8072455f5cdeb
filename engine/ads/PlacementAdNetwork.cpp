#include "engine/ads/PlacementAdNetwork.hpp"

#include "engine/ads/AdCardSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/UiSystem.hpp"

#include <algorithm>

namespace tp {
namespace {

// Error codes of the failed-load events.
constexpr int kNotStarted = 508;
constexpr int kUnfilled = 510;

bool Showed(const std::string& status) {
    return status == "viewed" || status == "dismissed";
}

} // namespace

PlacementAdNetwork::PlacementAdNetwork(std::unique_ptr<PlacementBridge> bridge)
    : PlacementAdNetwork(std::move(bridge), Settings{}) {}
PlacementAdNetwork::PlacementAdNetwork(std::unique_ptr<PlacementBridge> bridge, Settings s)
    : settings(s), bridge_(std::move(bridge)) {}

std::int64_t PlacementAdNetwork::Ticks(double seconds) const {
    return SecondsToTicks(std::max(0.0, seconds));
}

void PlacementAdNetwork::Start(const std::string& appKey, const std::vector<std::string>& adUnits) {
    ++starts_;
    if (Engine* e = Engine::TryCurrent()) {
        e->Module<AdCardSystem>(); // runs Tick every frame
        now_ = e->clock().NowTicks();
    }
    for (auto& unit : adUnits) units_.insert(unit);
    if (configured_) return;
    configured_ = true;
    bridge_->Configure(); // nothing is asked of the network before its consent flow and onReady
}

bool PlacementAdNetwork::InterstitialOpen() const {
    return std::any_of(open_.begin(), open_.end(),
                       [](const auto& b) { return b.second.kind == Kind::Interstitial; });
}

// An ad on screen, an interstitial asked for, or a video the player chose to watch.
bool PlacementAdNetwork::Busy() const {
    return shownBreak_ != 0 || std::any_of(open_.begin(), open_.end(), [](const auto& b) {
               return b.second.kind == Kind::Interstitial || b.second.asked;
           });
}

// ---- interstitial ------------------------------------------------------------------------------------

void PlacementAdNetwork::LoadInterstitial() {
    if (!Started("INTERSTITIAL")) {
        Later([this] {
            onInterstitialLoadFailed.Emit(AdError{kNotStarted, "Interstitial unit not started"});
        });
        return;
    }
    if (interstitial_ == Load::Ready) {
        Later([this] { onInterstitialReady.Emit(); });
        return;
    }
    interstitial_ = Load::Waiting; // answered by Tick once the network is ready and the interval is over
}

bool PlacementAdNetwork::IsInterstitialReady() const {
    // Between the break asked for and its ad on screen it still reads as ready, so a second press of play
    // in that moment meets the show below (which does nothing) rather than going in under the ad.
    bool asked = std::any_of(open_.begin(), open_.end(), [](const auto& b) {
        return b.second.kind == Kind::Interstitial && !b.second.shown;
    });
    return (interstitial_ == Load::Ready && !Busy()) || (asked && shownBreak_ == 0);
}

void PlacementAdNetwork::ShowInterstitial() {
    if (interstitial_ != Load::Ready || Busy()) return;
    interstitial_ = Load::None;
    int id = ++lastId_;
    open_[id] = OpenBreak{Kind::Interstitial, now_};
    // The first placement before any play is the network's 'start'; later ones lead to the next game.
    bridge_->Break(id, firstInterstitial_ ? "start" : "next", "play");
    firstInterstitial_ = false;
}

// ---- rewarded video ----------------------------------------------------------------------------------

bool PlacementAdNetwork::IsRewardedVideoAvailable() const {
    auto it = open_.find(rewardBreak_);
    return it != open_.end() && it->second.offered && !Busy();
}

void PlacementAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) return;
    open_[rewardBreak_].asked = true;
    open_[rewardBreak_].askedTicks = now_; // its beforeAd is awaited from now; the video itself is not timed
    bridge_->ShowReward(rewardBreak_);
}

// ---- banner ------------------------------------------------------------------------------------------

void PlacementAdNetwork::LoadBanner(BannerSize, BannerPosition) {
    if (!Started("BANNER")) {
        Later([this] { onBannerLoadFailed.Emit(AdError{kNotStarted, "Banner unit not started"}); });
        return;
    }
    if (banner_ == Banner::Waiting || banner_ == Banner::Asked) return; // one answer is on its way
    banner_ = Banner::Waiting;
}

float PlacementAdNetwork::BannerHeight(BannerSize) const {
    return Started("BANNER") && bridge_->HasBanner() ? kBannerHeight : 0;
}

void PlacementAdNetwork::DisplayBanner() {
    if (banner_ == Banner::Filled) bridge_->ShowBanner();
}

void PlacementAdNetwork::DestroyBanner() {
    banner_ = Banner::None;
    ++bannerId_; // a late answer for the removed unit is dropped
    bridge_->RemoveBanner();
}

void PlacementAdNetwork::SetGameSound(bool on) {
    if (sound_ == int(on)) return;
    sound_ = int(on);
    bridge_->SetSound(on);
}

// ---- events ------------------------------------------------------------------------------------------

void PlacementAdNetwork::Done(int id, const std::string& status) {
    if (shownBreak_ == id) { // afterAd missed: the ad is gone all the same
        shownBreak_ = 0;
        PauseGameSound(false);
    }
    auto it = open_.find(id);
    if (it == open_.end()) return; // timed out earlier
    OpenBreak b = it->second;
    open_.erase(it);
    bool showed = b.shown || Showed(status);
    if (b.kind == Kind::Interstitial) {
        // The break is over, with an ad or without: the game goes on as after a close.
        if (showed) {
            interstitialAfter_ = now_ + Ticks(settings.interstitialIntervalSeconds);
        } else {
            double wait =
                status == "frequencyCapped" ? settings.interstitialIntervalSeconds : settings.retrySeconds;
            interstitialAfter_ = std::max(interstitialAfter_, now_ + Ticks(wait));
            Log::Info("PlacementAdNetwork: the interstitial's break showed no ad (" + status + ")");
        }
        Later([this] { onInterstitialClosed.Emit(); });
        return;
    }
    if (id == rewardBreak_) rewardBreak_ = 0;
    // A video watched or closed, or an offer passed over by a placement after it ('ignored'): offer the
    // next at once (the network applies its own frequency); after nothing to offer, try again later.
    bool again = showed || status == "ignored";
    rewardAfter_ = now_ + Ticks(again ? 0 : settings.retrySeconds);
}

void PlacementAdNetwork::Handle(const PlacementEvent& e) {
    using K = PlacementEvent::Kind;
    switch (e.kind) {
    case K::Ready:
        ready_ = true;
        break;
    case K::BeforeAd:
        if (shownBreak_ == 0) PauseGameSound(true);
        shownBreak_ = e.id;
        if (auto it = open_.find(e.id); it != open_.end()) {
            it->second.shown = true;
            if (it->second.kind == Kind::Interstitial) Later([this] { onInterstitialShown.Emit(); });
        }
        break;
    case K::AfterAd:
        if (shownBreak_ == e.id) {
            shownBreak_ = 0;
            PauseGameSound(false);
        }
        break;
    case K::BeforeReward:
        if (auto it = open_.find(e.id); it != open_.end() && e.id == rewardBreak_) it->second.offered = true;
        break;
    case K::AdViewed:
        if (auto it = open_.find(e.id); it != open_.end() && it->second.kind == Kind::Reward)
            Later([this] { onRewardedVideoRewarded.Emit(AdPlacement{"bonus", "Bonus", 1}); });
        break;
    case K::AdDismissed:
        break; // closed before its end: no reward
    case K::BreakDone:
        Done(e.id, e.status);
        break;
    case K::BannerFilled:
    case K::BannerUnfilled:
        if (e.id != bannerId_ || banner_ != Banner::Asked) break; // a removed unit's answer
        if (e.kind == K::BannerFilled) {
            banner_ = Banner::Filled;
            Later([this] { onBannerLoaded.Emit(); });
        } else {
            banner_ = Banner::None;
            bannerAfter_ = now_ + Ticks(settings.bannerRetrySeconds);
            Later([this] { onBannerLoadFailed.Emit(AdError{kUnfilled, "unfilled"}); });
        }
        break;
    }
}

// The strip the game keeps clear: the bottom of the safe area, kBannerHeight reference pixels high.
void PlacementAdNetwork::PlaceBanner(Engine& engine) {
    auto* ui = engine.FindModule<UiSystem>();
    float w = float(engine.screenWidth()), h = float(engine.screenHeight());
    if (!ui || w <= 0 || h <= 0) return;
    UiSystem::Rect safe = ui->safeArea();
    std::array<float, 4> place{safe.x0 / w, safe.y0 / h, safe.width() / w, kBannerHeight * ui->scale() / h};
    if (place == bannerPlace_) return;
    bannerPlace_ = place;
    bridge_->PlaceBanner(place[0], place[1], place[2], place[3]);
}

void PlacementAdNetwork::Tick(Engine& engine) {
    now_ = engine.clock().NowTicks();
    // What was decided in an earlier frame reaches the game now; what follows waits for the next.
    auto due = std::move(next_);
    next_.clear();
    for (auto& run : due) run();

    for (const PlacementEvent& e : bridge_->Take()) Handle(e);

    // Breaks the network never answers; the player waits on an interstitial's, so it is given up sooner.
    std::vector<int> late;
    for (auto& [id, b] : open_) {
        bool interstitial = b.kind == Kind::Interstitial;
        bool waiting = interstitial ? !b.shown : !b.offered || (b.asked && !b.shown);
        double limit = interstitial ? settings.interstitialWaitSeconds : settings.breakTimeoutSeconds;
        if (waiting && now_ - b.askedTicks >= Ticks(limit)) late.push_back(id);
    }
    for (int id : late) {
        Log::Warning("PlacementAdNetwork: no answer to an ad break; counted as a timeout");
        Done(id, "timeout");
    }

    if (!ready_) return;
    if (interstitial_ == Load::Waiting && now_ >= interstitialAfter_ && !InterstitialOpen()) {
        interstitial_ = Load::Ready;
        Later([this] { onInterstitialReady.Emit(); });
    }
    if (Started("REWARDED_VIDEO") && rewardBreak_ == 0 && now_ >= rewardAfter_ && !Busy()) {
        rewardBreak_ = ++lastId_;
        open_[rewardBreak_] = OpenBreak{Kind::Reward, now_};
        bridge_->Break(rewardBreak_, "reward", "bonus");
    }
    if (banner_ != Banner::None) PlaceBanner(engine); // and again when the screen changes
    if (banner_ == Banner::Waiting && now_ >= bannerAfter_) {
        banner_ = Banner::Asked;
        bridge_->LoadBanner(++bannerId_);
    }
}

} // namespace tp
