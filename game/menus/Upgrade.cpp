#include "game/menus/Upgrade.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"

namespace tp {

namespace {
bool SoundOn() {
    return DataContainer::instance && DataContainer::instance->Sound();
}
void Show(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.Get()) g->SetActive(on);
}
} // namespace

void Upgrade::OnEnable() {
    auto* store = DataContainer::instance.Get();
    if (!store) return;
    DataContainer& data = *store;
    data.Load1();
    data.Load2();
    ShowPrice(data.FireBallStar());
    SetFireBallAnimation();
    StartCoroutine(StarAnimationHandler());
}

void Upgrade::OnDisable() {
    if (auto* b = button.MustGet()) b->interactable = false;
    if (levelUp_ != LevelUp::None) FinishLevelUp();
}

void Upgrade::FinishLevelUp() {
    auto* data = DataContainer::instance.Get();
    if (data && levelUp_ == LevelUp::Paid && (data->FireBallLVL() == 1 || data->FireBallLVL() == 2)) {
        data->FireBallLVL(data->FireBallLVL() + 1);
        for (auto& star : stars)
            if (auto* a = star.MustGet()) a->SetTrigger("Reset");
    }
    levelUp_ = LevelUp::None;
    Show(fireBallUpgradePanel, false);
    if (data) data->Save1ValuesChanged();
}

void Upgrade::ShowPrice(int owned) {
    // A damaged record can hold any star count: without a picture for it the old one stays.
    if (owned < 0 || std::size_t(owned) >= numbers.size()) return;
    if (auto* cost = upgradeCost.MustGet()) cost->sprite = numbers[std::size_t(owned)];
}

void Upgrade::SetLooks(const std::shared_ptr<const AnimatorController>& look) {
    if (auto* a = fireBallAnimatorWithRepeat.MustGet()) a->SetController(look);
    if (auto* a = buyFireBallRunTimeAnimator.MustGet()) a->SetController(look);
}

void Upgrade::ShowLevel3() {
    SetLooks(LVL3);
    Show(_1, false);
    Show(_2, false);
    Show(_3, true);
    if (auto* b = button.MustGet()) b->interactable = false;
}

void Upgrade::SetFireBallAnimation() {
    switch (DataContainer::instance->FireBallLVL()) {
    case 1:
        SetLooks(LVL1);
        break;
    case 2:
        SetLooks(LVL2);
        break;
    case 3:
        ShowLevel3();
        break;
    default:
        break;
    }
}

void Upgrade::LightStar(int i) {
    Animator* star = stars[std::size_t(i)].Get();
    if (!star) return;
    star->SetTrigger("Glow");
    if (SoundOn())
        if (auto* s = star->GetComponent<AudioSource>()) s->Play();
}

Routine Upgrade::StarAnimationHandler() {
    // The star count is read afresh each step, as the row lights; a damaged count beyond the row stops
    // at its end.
    for (int i = 0; i < DataContainer::instance->FireBallStar() && i < kStars; ++i) {
        LightStar(i);
        co_await Wait{0.4f};
    }
    if (DataContainer::instance->FireBallLVL() != 3)
        if (auto* b = button.MustGet()) b->interactable = true;
}

void Upgrade::NotEnough() {
    if (auto* n = notEnoughPearl.MustGet()) n->SetTrigger("Run");
}

void Upgrade::BuyStar() {
    DataContainer& data = *DataContainer::instance;
    int s = data.FireBallStar();
    if (s >= 0 && s <= 3) {
        if (data.PearlAmount() < s + 1) {
            NotEnough();
        } else {
            data.PearlAmount(data.PearlAmount() - (s + 1));
            data.FireBallStar(s + 1);
            LightStar(s);
            ShowPrice(s + 1);
        }
    } else if (s == 4) {
        if (data.PearlAmount() < 5) {
            NotEnough();
        } else {
            data.PearlAmount(data.PearlAmount() - 5);
            data.FireBallStar(0);
            LightStar(4);
            levelUp_ = LevelUp::Paid;
            StartCoroutine(UpgradeFireballAndResetStars());
        }
    }
    data.Save1ValuesChanged();
}

Routine Upgrade::UpgradeFireballAndResetStars() {
    co_await Wait{0.4f};
    DataContainer& data = *DataContainer::instance;
    if (!SoundOn())
        if (auto* anim = fireBallUpgradeAnimation.MustGet())
            if (auto* s = anim->GetComponent<AudioSource>()) s->playOnAwake = false;
    Show(fireBallUpgradePanel, true);
    ShowPrice(0);
    for (auto& star : stars)
        if (auto* a = star.MustGet()) a->SetTrigger("Reset");
    Animator* levelUp =
        fireBallUpgradeAnimation ? fireBallUpgradeAnimation->GetComponent<Animator>() : nullptr;
    if (data.FireBallLVL() == 1) {
        if (levelUp) levelUp->SetTrigger("LVL2");
        data.FireBallLVL(2);
        levelUp_ = LevelUp::Raised;
        co_await Wait{3};
        SetLooks(LVL2);
    } else if (data.FireBallLVL() == 2) {
        if (levelUp) levelUp->SetTrigger("LVL3");
        data.FireBallLVL(3);
        levelUp_ = LevelUp::Raised;
        co_await Wait{3};
        ShowLevel3();
    }
    levelUp_ = LevelUp::None;
    DataContainer::instance->Save1ValuesChanged();
}

void Upgrade::BuyFireBall() {
    DataContainer& data = *DataContainer::instance;
    if (data.PearlAmount() < 1) return NotEnough();
    data.FireBallAmount(DataContainer::Added(data.FireBallAmount(), 1));
    data.PearlAmount(data.PearlAmount() - 1);
    data.Save1ValuesChanged();
    if (auto* d = DoneText.MustGet()) d->SetTrigger("Run");
}

void Upgrade::BuyAnchor() {
    DataContainer& data = *DataContainer::instance;
    if (data.PearlAmount() < 1) return NotEnough();
    data.AnchorAmount(DataContainer::Added(data.AnchorAmount(), 1));
    data.PearlAmount(data.PearlAmount() - 1);
    data.Save1ValuesChanged();
    if (auto* d = DoneText.MustGet()) d->SetTrigger("Run");
}

bool Upgrade::Call(std::string_view op) {
    if (op == "BuyStar")
        BuyStar();
    else if (op == "BuyFireBall")
        BuyFireBall();
    else if (op == "BuyAnchor")
        BuyAnchor();
    else if (op == "SetFireBallAnimation")
        SetFireBallAnimation();
    else
        return false;
    return true;
}

} // namespace tp
