// ShopPageTwo: the shop's second page (ShopPage.hpp): GoNext slides it into view from the right, GoPre
// back out to the right.
#pragma once

#include "game/menus/ShopPage.hpp"

namespace tp {

class ShopPageTwo : public ShopPage {
  public:
    ShopPageTwo() : ShopPage(1) {}
};

} // namespace tp
