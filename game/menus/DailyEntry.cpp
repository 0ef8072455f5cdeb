#include "game/menus/DailyEntry.hpp"

#include "game/core/DataContainer.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/Trace.hpp"
#include "game/menus/buttonSoundAndVibration.hpp"

namespace tp {
namespace {
std::string Filled(std::string text, const char* key, long long value) {
    if (auto at = text.find(key); at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(key), std::to_string(value));
    return text;
}
} // namespace

void DailyEntry::Refresh() {
    const std::uint32_t day = DailyNumberToday();
    const DataContainer* d = DataContainer::instance.Get();
    const std::int32_t score = d && day != 0 && d->Daily().day == std::int64_t(day) ? d->Daily().score : -1;
    if (day == day_ && score == shownScore_) return;
    day_ = day, shownScore_ = score;
    if (GameObject* b = button.Get()) b->SetActive(day != 0);
    if (Text* t = label.Get()) t->text = Filled(labelText, "{day}", day);
    if (Text* t = result.Get()) {
        t->text = score >= 0 ? Filled(playedText, "{score}", score) : openText;
        t->gameObject().SetActive(day != 0);
    }
}

void DailyEntry::Press() {
    Refresh();
    if (day_ == 0) return;
    GameMode& next = GameMode::Next();
    next = GameMode{};
    next.kind = GameMode::Kind::Daily;
    next.day = day_;
    next.rowSeed = DailySeed(day_);
    Trace::Event("daily_chosen", {{"day", day_}, {"practice", shownScore_ >= 0}});
    if (GameObject* fb = GameObject::Find("ButtonSound"))
        if (auto* feedback = fb->GetComponent<buttonSoundAndVibration>()) {
            feedback->VibrateAndSound();
            feedback->PlayTheAd();
        }
}

} // namespace tp
