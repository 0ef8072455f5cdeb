#include "game/flow/GoldenPearlCoolDownManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/platform/DateTime.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tp {

const std::string GoldenPearlCoolDownManager::time = "time";
const std::string GoldenPearlCoolDownManager::def = "def";

void GoldenPearlCoolDownManager::OnEnable() {
    StartCoroutine(CollDownChecker());
    AdNetwork& ads = AdNetwork::Get();
    subscribedTo_ = &ads;
    rewardId_ =
        ads.onRewardedVideoRewarded.Connect([self = Ref<GoldenPearlCoolDownManager>(this)](AdPlacement p) {
            if (auto* s = self.Get()) s->RewardedVideoAdRewardedEvent(p);
        });
}

void GoldenPearlCoolDownManager::OnDisable() {
    StopAllCoroutines();
    if (subscribedTo_ == &AdNetwork::Get()) subscribedTo_->onRewardedVideoRewarded.Disconnect(rewardId_);
    subscribedTo_ = nullptr;
}

void GoldenPearlCoolDownManager::ShowRewardedVideo() {
    AdNetwork::Get().ShowRewardedVideo();
    Trace::Event("ad_request", {{"kind", "rewarded_video_show"}});
}

void GoldenPearlCoolDownManager::RewardedVideoAdRewardedEvent(const AdPlacement&) {
    DeactivateButtonAndCD();
    StartCoroutine(CollDownChecker());
    if (auto* panel = reward.MustGet()) panel->SetActive(true);
    Trace::Event("bonus_rewarded", {{"cooldown", cooldown}});
}

void GoldenPearlCoolDownManager::SetLoop(bool on) {
    if (auto* anim = GetComponent<Animator>()) anim->SetBool("Loop", on);
}

void GoldenPearlCoolDownManager::DeactivateButtonAndCD() {
    StopAllCoroutines();
    if (auto* t = textCD.MustGet()) t->text = "";
    if (auto* b = backImage.MustGet()) b->fillAmount = 1;
    if (auto* button = GetComponent<Button>()) button->interactable = false;
    SetLoop(false);
    cooldown = DateTime::Now().AddMinutes(5).ToBinary();
    SaveFileStore::Shared().Save(time, std::to_string(cooldown));
}

void GoldenPearlCoolDownManager::Ready() {
    if (auto* button = GetComponent<Button>()) button->interactable = true;
    SetLoop(true);
    if (auto* t = textCD.MustGet()) t->text = "Ready";
    Trace::Event("bonus_ready");
}

std::string GoldenPearlCoolDownManager::Countdown(double seconds) {
    // Whole seconds only; far beyond any real wait the value is clamped, so the cast stays defined.
    double whole = std::floor(std::min(seconds, 1e15));
    auto total = static_cast<std::int64_t>(whole);
    // Seconds always in two digits: "4:08", never "4:8", which reads as 4:80.
    std::int64_t sec = total % 60;
    return std::to_string(total / 60 % 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

Routine GoldenPearlCoolDownManager::CollDownChecker() {
    AdNetwork& ads = AdNetwork::Get();
    const std::string text = SaveFileStore::Shared().Load(time, def);
    auto* data = DataContainer::instance.Get();
    // The first scene enables this button before the store has started and read the settings: read them
    // here (every change of them is saved at once, so the file holds what the store holds).
    if (data) data->LoadSetting();
    // Without advertisements this first pass is the only one: nothing would ever become ready.
    const bool lastPass = !data || !data->ShowAds();
    // No file, or one that holds anything but a decimal 64-bit integer: never rewarded.
    std::optional<std::int64_t> stored = text == def ? std::nullopt : DateTime::ParseInt64(text);

    if (!stored) {
        for (;;) {
            if (ads.IsRewardedVideoAvailable()) {
                Ready();
                if (auto* f = fillImage.MustGet()) f->fillAmount = 0;
                if (auto* b = backImage.MustGet()) b->fillAmount = 0;
                co_return;
            }
            if (lastPass) co_return;
            co_await Wait{1};
        }
    }

    cooldown = *stored;
    double left = SecondsLeft();
    for (;;) {
        if (!(left > 0) && ads.IsRewardedVideoAvailable()) {
            Ready();
            co_return;
        }
        if (lastPass) co_return;
        co_await Wait{1};
        left = SecondsLeft();
        if (left > 0)
            if (auto* t = textCD.MustGet()) t->text = Countdown(left);
    }
}

double GoldenPearlCoolDownManager::SecondsLeft() {
    constexpr double kWait = 5 * 60;
    const DateTime now = DateTime::Now();
    const double left = DateTime::FromBinary(cooldown) - now;
    if (!(left > kWait)) return left;
    // Stored, so that showing the button again does not start a fresh five minutes each time.
    cooldown = now.AddSeconds(kWait).ToBinary();
    SaveFileStore::Shared().Save(time, std::to_string(cooldown));
    Trace::Event("bonus_wait_shortened", {{"cooldown", cooldown}});
    return kWait;
}

bool GoldenPearlCoolDownManager::Call(std::string_view op) {
    if (op == "ShowRewardedVideo") {
        ShowRewardedVideo();
        return true;
    }
    if (op == "DeactivateButtonAndCD") {
        DeactivateButtonAndCD();
        return true;
    }
    return false;
}

} // namespace tp
