#include "engine/ads/SimulatedAdNetwork.hpp"

#include "engine/ads/AdCardSystem.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/WidgetBuilder.hpp"
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tp {
namespace {

// Above everything the game draws; the banner sits below the full-screen cards.
constexpr int kCardOrder = 30000;
constexpr int kBannerOrder = 29000;

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(Settings{}) {}
SimulatedAdNetwork::SimulatedAdNetwork(Settings s) : settings(s), rng_(s.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (auto* root = cardRoot_.Get()) Destroy(*root);
    if (auto* root = bannerRoot_.Get()) Destroy(*root);
}

void SimulatedAdNetwork::Later(double seconds, std::function<void()> run) {
    Engine* e = Engine::TryCurrent();
    std::int64_t now = e ? e->clock().NowTicks() : 0;
    std::uint64_t frame = e ? e->clock().Frame() : 0;
    if (e) e->Module<AdCardSystem>();
    queue_.push_back({now + SecondsToTicks(std::max(0.0, seconds)), frame, std::move(run)});
}

std::int64_t SimulatedAdNetwork::NowTicks() const {
    Engine* e = Engine::TryCurrent();
    return e ? e->clock().NowTicks() : 0;
}

bool SimulatedAdNetwork::Fills() {
    if (settings.fillRate >= 1) return true;
    if (!(settings.fillRate > 0)) return false;
    return double(rng_.NextU32()) / 4294967296.0 < settings.fillRate;
}

void SimulatedAdNetwork::Start(const std::string& appKey, const std::vector<std::string>& adUnits) {
    ++starts_;
    if (appKey.size() != 8) {
        Log::Error("SimulatedAdNetwork: the application key must be 8 characters");
        return;
    }
    if (!startedClock_) {
        startedClock_ = true;
        nextInterstitialTicks_ =
            NowTicks() + SecondsToTicks(std::max(0.0, settings.interstitialIntervalSeconds));
    }
    for (auto& unit : adUnits) {
        bool fresh = units_.insert(unit).second;
        if (fresh && unit == "REWARDED_VIDEO") LoadRewarded(); // videos load by themselves, as networks do
    }
    if (Engine* e = Engine::TryCurrent()) e->Module<AdCardSystem>();
}

// ---- interstitial ------------------------------------------------------------------------------------

void SimulatedAdNetwork::LoadInterstitial() {
    ++interstitialLoads_;
    if (!Started("INTERSTITIAL")) {
        Later(0, [this] { onInterstitialLoadFailed.Emit(AdError{508, "Interstitial unit not started"}); });
        return;
    }
    if (interstitial_ == Load::Loaded) {
        Later(0, [this] { onInterstitialReady.Emit(); });
        return;
    }
    if (interstitial_ == Load::Loading) return; // one answer is on its way
    interstitial_ = Load::Loading;
    if (!settings.answerLoads) return;
    // within the interval since the start or the last one shown, the answer waits for its end
    double wait =
        std::max(settings.loadSeconds, double(nextInterstitialTicks_ - NowTicks()) / double(kTicksPerSecond));
    Later(wait, [this] {
        if (Fills()) {
            interstitial_ = Load::Loaded;
            onInterstitialReady.Emit();
        } else {
            interstitial_ = Load::None;
            onInterstitialLoadFailed.Emit(AdError{509, "No fill"});
        }
    });
}

bool SimulatedAdNetwork::IsInterstitialReady() const {
    return interstitial_ == Load::Loaded && card_ == Card::None;
}

void SimulatedAdNetwork::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    interstitial_ = Load::None;
    if (settings.interstitialShowFails) return; // used up, nothing shown, nothing reported
    nextInterstitialTicks_ = NowTicks() + SecondsToTicks(std::max(0.0, settings.interstitialIntervalSeconds));
    ShowCard(Card::Interstitial);
    Later(0, [this] { onInterstitialShown.Emit(); });
}

// ---- rewarded video ----------------------------------------------------------------------------------

void SimulatedAdNetwork::LoadRewarded() {
    rewarded_ = Load::Loading;
    if (!settings.answerLoads) return;
    Later(settings.loadSeconds, [this] {
        if (Fills()) {
            rewarded_ = Load::Loaded;
            return;
        }
        rewarded_ = Load::None;
        Later(settings.rewardedRetrySeconds, [this] { LoadRewarded(); });
    });
}

bool SimulatedAdNetwork::IsRewardedVideoAvailable() const {
    return rewarded_ == Load::Loaded && card_ == Card::None;
}

void SimulatedAdNetwork::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) return;
    rewarded_ = Load::None;
    ShowCard(Card::RewardedVideo);
}

double SimulatedAdNetwork::rewardedSecondsLeft() const {
    if (card_ != Card::RewardedVideo) return 0;
    double seen = double(nowTicks_ - cardShownAt_) / double(kTicksPerSecond);
    return std::max(0.0, settings.rewardedSeconds - seen);
}

// ---- banner ------------------------------------------------------------------------------------------

void SimulatedAdNetwork::LoadBanner(BannerSize, BannerPosition) {
    ++bannerLoads_;
    if (!Started("BANNER")) {
        Later(0, [this] { onBannerLoadFailed.Emit(AdError{508, "Banner unit not started"}); });
        return;
    }
    if (banner_ == Load::Loading) return;
    banner_ = Load::Loading;
    if (!settings.answerLoads) return;
    std::uint64_t generation = bannerGeneration_;
    Later(settings.loadSeconds, [this, generation] {
        if (generation != bannerGeneration_) return; // destroyed meanwhile
        if (Fills()) {
            banner_ = Load::Loaded;
            onBannerLoaded.Emit();
        } else {
            banner_ = Load::None;
            onBannerLoadFailed.Emit(AdError{509, "No fill"});
        }
    });
}

void SimulatedAdNetwork::DisplayBanner() {
    if (banner_ != Load::Loaded || bannerRoot_) return;
    if (Engine* e = Engine::TryCurrent()) BuildBanner(*e);
}

void SimulatedAdNetwork::DestroyBanner() {
    ++bannerGeneration_;
    banner_ = Load::None;
    if (auto* root = bannerRoot_.Get()) Destroy(*root);
    bannerRoot_.Reset();
}

float SimulatedAdNetwork::BannerHeight(BannerSize) const {
    return Started("BANNER") ? kBannerHeight : 0; // a unit never started shows no banner
}

bool SimulatedAdNetwork::bannerShown() const {
    return bool(bannerRoot_);
}

// ---- cards -------------------------------------------------------------------------------------------

void SimulatedAdNetwork::ShowCard(Card card) {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    e->Module<AdCardSystem>();
    card_ = card;
    watched_ = false;
    cardShownAt_ = nowTicks_ = e->clock().NowTicks();
    BuildCard(*e);
    PauseGameSound(true);
    RefreshCard(*e);
}

bool SimulatedAdNetwork::canClose() const {
    if (card_ == Card::RewardedVideo) return true;
    if (card_ != Card::Interstitial) return false;
    return double(nowTicks_ - cardShownAt_) / double(kTicksPerSecond) >= settings.interstitialCloseSeconds;
}

bool SimulatedAdNetwork::Close() {
    if (Engine* e = Engine::TryCurrent()) nowTicks_ = e->clock().NowTicks();
    if (!canClose()) return false;
    Card closed = card_;
    bool earned = closed == Card::RewardedVideo && rewardedSecondsLeft() <= 0;
    HideCard();
    if (closed == Card::Interstitial) {
        Later(0, [this] { onInterstitialClosed.Emit(); });
    } else {
        if (earned)
            Later(0, [this] {
                onRewardedVideoRewarded.Emit(AdPlacement{"DefaultRewardedVideo", "Bonus", 1});
            });
        LoadRewarded(); // the next video
    }
    return true;
}

void SimulatedAdNetwork::HideCard() {
    card_ = Card::None;
    if (auto* root = cardRoot_.Get()) Destroy(*root);
    cardRoot_.Reset();
    PauseGameSound(false);
}

void SimulatedAdNetwork::BuildCard(Engine& engine) {
    Scene& s = engine.persistentScene();
    GameObject& root = s.Create("AdCard");
    auto& cardCanvas = root.AddComponent<Canvas>();
    cardCanvas.sortingOrder = kCardOrder;
    cardCanvas.overBannerStrip = true; // a full-screen card covers the banner's strip as well
    cardRoot_ = &root;

    // Covers the whole screen, so nothing of the game below can be pressed.
    GameObject& shade = ui::Rect(s, root, "AdShade", {0, 0}, {1, 1}, {}, {});
    shade.AddComponent<Image>().color = look.shade;
    shade.GetComponent<RectTransform>()->bleed = true; // over the notch and the gesture bar too

    GameObject& panel = ui::Rect(s, root, "AdPanel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1300});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.sprite = look.panel;
    if (!look.panel) panelImage.color = look.panelColor;

    GameObject& badge = ui::Rect(s, panel, "AdBadge", {0, 1}, {0, 1}, {60, -60}, {340, 80}, {0, 1});
    badge.AddComponent<Image>().color = look.badgeColor;
    GameObject& badgeText = ui::Rect(s, badge, "AdBadgeText", {0, 0}, {1, 1}, {}, {});
    ui::AddText(badgeText, "Advertisement", 44, look.bannerTextColor, Text::Font::Body);

    bool rewarded = card_ == Card::RewardedVideo;
    GameObject& headline = ui::Rect(s, panel, "AdHeadline", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {800, 140});
    ui::AddText(headline, rewarded ? "Rewarded video" : "Sample advertisement", 80, look.textColor,
                Text::Font::Display);
    GameObject& body = ui::Rect(s, panel, "AdBody", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {800, 80});
    ui::AddText(body, rewarded ? "Watch to the end to earn the bonus" : "Shown by the simulated ad network",
                44, look.textColor, Text::Font::Body);

    if (rewarded) {
        GameObject& bar =
            ui::Rect(s, panel, "AdProgressBack", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {700, 40});
        bar.AddComponent<Image>().color = {1, 1, 1, 0.2f};
        GameObject& fill = ui::Rect(s, bar, "AdProgress", {0, 0}, {1, 1}, {}, {});
        auto& fillImage = fill.AddComponent<Image>();
        fillImage.color = look.badgeColor;
        fillImage.fillMethod = Image::FillMethod::Horizontal;
        fillImage.fillAmount = 0;
        fillImage.raycastTarget = false;
        progress_ = &fillImage;
    }
    GameObject& countdown =
        ui::Rect(s, panel, "AdCountdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {800, 80});
    countdownText_ = &ui::AddText(countdown, "", 52, look.textColor, Text::Font::Body);

    GameObject& close = ui::Rect(s, panel, "AdClose", {0.5f, 0}, {0.5f, 0}, {0, 120}, {520, 170}, {0.5f, 0});
    auto& closeImage = close.AddComponent<Image>();
    closeImage.sprite = look.button;
    if (!look.button) closeImage.color = look.buttonColor;
    auto& button = close.AddComponent<Button>();
    button.onClick.push_back([this] { Close(); });
    GameObject& closeText = ui::Rect(s, close, "AdCloseText", {0, 0}, {1, 1}, {}, {});
    ui::AddText(closeText, "Close", 64, look.textColor, Text::Font::Display);
    closeButton_ = &close;
    close.SetActive(rewarded);
}

void SimulatedAdNetwork::BuildBanner(Engine& engine) {
    Scene& s = engine.persistentScene();
    GameObject& root = s.Create("AdBanner");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kBannerOrder;
    canvas.overBannerStrip = true; // it is the strip the game keeps clear
    bannerRoot_ = &root;
    // The canvas is the safe area: anchored to its bottom edge, the strip keeps clear of system bars.
    GameObject& strip =
        ui::Rect(s, root, "AdBannerStrip", {0, 0}, {1, 0}, {0, 0}, {0, AdNetwork::kBannerHeight}, {0.5f, 0});
    strip.AddComponent<Image>().color = look.bannerColor;
    GameObject& badge =
        ui::Rect(s, strip, "AdBannerBadge", {0, 0.5f}, {0, 0.5f}, {30, 0}, {110, 70}, {0, 0.5f});
    badge.AddComponent<Image>().color = look.badgeColor;
    ui::AddText(ui::Rect(s, badge, "AdBannerBadgeText", {0, 0}, {1, 1}, {}, {}), "Ad", 44,
                look.bannerTextColor, Text::Font::Body);
    ui::AddText(ui::Rect(s, strip, "AdBannerText", {0, 0}, {1, 1}, {80, 0}, {-200, 0}),
                "Advertisement - sample banner", 46, look.bannerTextColor, Text::Font::Body);
}

void SimulatedAdNetwork::RefreshCard(Engine& engine) {
    if (card_ == Card::None) return;
    nowTicks_ = engine.clock().NowTicks();
    double seen = double(nowTicks_ - cardShownAt_) / double(kTicksPerSecond);
    auto* text = countdownText_.Get();
    if (card_ == Card::Interstitial) {
        double left = settings.interstitialCloseSeconds - seen;
        bool closable = left <= 0;
        if (auto* close = closeButton_.Get(); close && close->activeSelf() != closable)
            close->SetActive(closable);
        if (text) text->text = closable ? "" : "Close in " + std::to_string(int(std::ceil(left)));
        return;
    }
    double left = rewardedSecondsLeft();
    if (auto* p = progress_.Get())
        p->fillAmount =
            settings.rewardedSeconds > 0 ? float(std::clamp(seen / settings.rewardedSeconds, 0.0, 1.0)) : 1;
    if (text)
        text->text = left > 0 ? "Reward in " + std::to_string(int(std::ceil(left))) + " s" : "Reward earned";
}

void SimulatedAdNetwork::Tick(Engine& engine) {
    nowTicks_ = engine.clock().NowTicks();
    std::uint64_t frame = engine.clock().Frame();
    std::vector<Pending> due;
    auto keep = std::stable_partition(queue_.begin(), queue_.end(), [&](const Pending& p) {
        return !(p.afterFrame < frame && p.dueTicks <= nowTicks_);
    });
    std::move(keep, queue_.end(), std::back_inserter(due));
    queue_.erase(keep, queue_.end());
    for (auto& p : due) p.run(); // what they queue waits for a later frame
    RefreshCard(engine);
}

} // namespace tp
