#include "game/menus/ShopMenu.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"

namespace tp {

void ShopMenu::Buy(std::int32_t pearls, int cost, const char* trigger) {
    auto* store = DataContainer::instance.Get();
    if (!store) return;
    DataContainer& data = *store;
    if (data.ShellAmount() < cost) {
        if (auto* n = notEnoughShell.MustGet()) n->SetTrigger("Run");
        return;
    }
    data.PearlAmount(DataContainer::Added(data.PearlAmount(), pearls));
    data.ShellAmount(data.ShellAmount() - cost);
    Trace::Event("exchange", {{"shells", cost}, {"pearls", pearls}});
    GameObject* panel = panel_buyPearlAnimation.Get();
    if (panel && !data.Sound())
        if (auto* s = panel->GetComponentInChildren<AudioSource>(true)) s->playOnAwake = false;
    if (panel) panel->SetActive(true);
    if (auto* a = buyPearlAnimation.MustGet()) a->SetTrigger(trigger);
    data.Save1ValuesChanged();
}

void ShopMenu::BuyPearl1(int cost) {
    Buy(1, cost, "Buy1");
}
void ShopMenu::BuyPearl3(int cost) {
    Buy(3, cost, "Buy3");
}
void ShopMenu::BuyPearl4(int cost) {
    Buy(4, cost, "Buy4");
}
void ShopMenu::BuyPearl6(int cost) {
    Buy(6, cost, "Buy6");
}
void ShopMenu::BuyPearl9(int cost) {
    Buy(9, cost, "Buy9");
}

} // namespace tp
