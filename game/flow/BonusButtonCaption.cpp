#include "game/flow/BonusButtonCaption.hpp"

#include "engine/platform/DateTime.hpp"
#include "game/core/DataContainer.hpp"
#include "game/flow/GoldenPearlCoolDownManager.hpp"

namespace tp {

const std::string BonusButtonCaption::kReady = "WATCH A VIDEO, WIN A PRIZE";
const std::string BonusButtonCaption::kWaiting = "NEXT PRIZE IN";
const std::string BonusButtonCaption::kNoVideo = "WAITING FOR A VIDEO";

void BonusButtonCaption::Update() {
    Text* t = caption.Get();
    GoldenPearlCoolDownManager* cd = cooldown.Get();
    if (!t || !cd) return;
    const Button* button = cd->GetComponent<Button>();
    const DataContainer* data = DataContainer::instance.Get();
    if (button && button->interactable)
        t->text = kReady;
    else if (!data || !data->ShowAds())
        t->text.clear();
    else if (cd->cooldown != 0 && DateTime::FromBinary(cd->cooldown) - DateTime::Now() > 0)
        t->text = kWaiting;
    else
        t->text = kNoVideo;
}

} // namespace tp
