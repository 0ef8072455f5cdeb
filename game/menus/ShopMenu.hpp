// ShopMenu: the pearl exchange. Five packs of 1, 3, 4, 6 and 9 pearls, each button passing its price in
// shells. A bought pack shows the pack panel (its first AudioSource plays when shown, silenced for the
// rest of the visit while sound is off) with the pack's animation, and writes SAVE1.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <cstdint>

namespace tp {

class Animator;
class GameObject;

class ShopMenu : public Behaviour {
  public:
    /// The notice of too few shells ("Run").
    Ref<Animator> notEnoughShell;
    /// The pack animation: "Buy1", "Buy3", "Buy4", "Buy6", "Buy9".
    Ref<Animator> buyPearlAnimation;
    /// The panel that holds the pack animation.
    Ref<GameObject> panel_buyPearlAnimation;

    void BuyPearl1(int cost);
    void BuyPearl3(int cost);
    void BuyPearl4(int cost);
    void BuyPearl6(int cost);
    void BuyPearl9(int cost);

  private:
    void Buy(std::int32_t pearls, int cost, const char* trigger);
};

} // namespace tp
