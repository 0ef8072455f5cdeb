#include "game/flow/GoldenShitHandler.hpp"

#include "engine/core/Random.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"

namespace tp {

void GoldenShitHandler::OnDisable() {
    StopAllCoroutines();
}

void GoldenShitHandler::SetButtons(bool pressable) {
    for (auto* b : {leftShit.Get(), centerShit.Get(), RightShit.Get()})
        if (b) b->interactable = pressable;
}

void GoldenShitHandler::GetReward(GameObject& buttonLocation) {
    SetButtons(false);
    Ref<GameObject> at(buttonLocation);
    Random& rng = Random::Engine();
    DataContainer* data = DataContainer::instance.Get();
    const int r = rng.Int(1, 100);
    if (r <= 60) {
        const int k = rng.Int(0, 4);
        StartCoroutine(SetRewardShell(at, k));
        if (data) {
            data->ShellAmount(DataContainer::Added(data->ShellAmount(), kShellPrizes[std::size_t(k)]));
            data->Save1ValuesChanged();
        }
        Trace::Event("prize", {{"kind", "shells"}, {"amount", kShellPrizes[std::size_t(k)]}});
    } else if (r <= 90) {
        StartCoroutine(SetReward2xScore(at));
        if (data) data->X2Score(true); // lasts until the play scene is left; never saved
        Trace::Event("prize", {{"kind", "x2Score"}});
    } else {
        const int c = rng.Int(0, 2);
        if (c != 0) {
            StartCoroutine(SetRewardFireBall(at));
            if (data) data->FireBallAmount(DataContainer::Added(data->FireBallAmount(), 1));
            Trace::Event("prize", {{"kind", "fireBall"}});
        } else {
            StartCoroutine(SetRewardAnchor(at));
            if (data) data->AnchorAmount(DataContainer::Added(data->AnchorAmount(), 1));
            Trace::Event("prize", {{"kind", "anchor"}});
        }
        if (data) data->Save1ValuesChanged();
    }
    StartCoroutine(Disabler());
}

Routine GoldenShitHandler::Rise(Ref<GameObject> picture, Ref<GameObject> buttonLocation,
                                const Sprite* amountSprite) {
    co_await Wait{0.25f};
    GameObject* pic = picture.Get();
    GameObject* button = buttonLocation.Get();
    if (!pic) co_return;
    auto* to = pic->GetComponent<RectTransform>();
    auto* from = button ? button->GetComponent<RectTransform>() : nullptr;
    if (to && from) {
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->anchoredPosition = from->anchoredPosition;
    } else if (button) {
        pic->transform().SetPosition(button->transform().position());
    }
    pic->SetActive(true);
    if (amountSprite)
        if (auto* img = shellAmount.MustGet()) img->sprite = amountSprite;
    // Rises 2 reference pixels every 0.02 s until the panel closes (the limit is never reached).
    for (float f = 0; f < 500; f += 0.02f) {
        if (to)
            to->anchoredPosition.y += 2;
        else
            pic->transform().SetLocalPosition(pic->transform().localPosition() + Vec3{0, 2, 0});
        co_await Wait{0.02f};
        if (!picture) co_return;
    }
}

Routine GoldenShitHandler::SetRewardShell(Ref<GameObject> buttonLocation, int amount) {
    const Sprite* picture =
        amount >= 0 && amount < int(shellAmounts.size()) ? shellAmounts[std::size_t(amount)] : nullptr;
    return Rise(shell, buttonLocation, picture);
}
Routine GoldenShitHandler::SetReward2xScore(Ref<GameObject> buttonLocation) {
    return Rise(x2Score, buttonLocation, nullptr);
}
Routine GoldenShitHandler::SetRewardAnchor(Ref<GameObject> buttonLocation) {
    return Rise(anchor, buttonLocation, nullptr);
}
Routine GoldenShitHandler::SetRewardFireBall(Ref<GameObject> buttonLocation) {
    return Rise(fireBall, buttonLocation, nullptr);
}

Routine GoldenShitHandler::Disabler() {
    co_await Wait{1.8f};
    for (auto& pic : {anchor, fireBall, x2Score, shell})
        if (auto* p = pic.MustGet()) p->SetActive(false);
    SetButtons(true);
    gameObject().SetActive(false); // stops the rise with every other routine
}

} // namespace tp
