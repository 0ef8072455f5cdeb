#include "game/menus/ProfileMenu.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"

#include <string>

namespace tp {

namespace {
void Put(const Ref<Text>& text, std::int32_t value) {
    if (auto* t = text.MustGet()) t->text = std::to_string(value);
}
} // namespace

void ProfileMenu::OnEnable() {
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    data->Load1();
    data->Load2();
    FireBallAnimationRecogniser();
    LoadData();
}

void ProfileMenu::FireBallAnimationRecogniser() {
    auto* preview = fireBallAnimation.Get();
    if (!preview) return;
    switch (DataContainer::instance->FireBallLVL()) {
    case 1:
        preview->SetController(_1);
        break;
    case 2:
        preview->SetController(_2);
        break;
    case 3:
        preview->SetController(_3);
        break;
    default:
        break;
    }
}

void ProfileMenu::LoadData() {
    const DataContainer& d = *DataContainer::instance;
    Put(pearlsAmount, d.PearlAmount());
    Put(shellsAmount, d.ShellAmount());
    Put(fireBallsAmount, d.FireBallAmount());
    Put(anchorAmount, d.AnchorAmount());
    Put(bestScoreAmount, d.PlayerHighScore());
    Put(lastScoreAmount, d.PlayerLastScore());
    Put(playsAmount, d.PlayerPlayedCounter());
}

bool ProfileMenu::Call(std::string_view op) {
    if (op == "FireBallAnimationRecogniser")
        FireBallAnimationRecogniser();
    else if (op == "LoadData")
        LoadData();
    else
        return false;
    return true;
}

} // namespace tp
