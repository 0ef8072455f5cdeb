// ShopPageOne: the shop's first page (ShopPage.hpp): in view until GoNext slides it out to the left, GoPre
// brings it back.
#pragma once

#include "game/menus/ShopPage.hpp"

namespace tp {

class ShopPageOne : public ShopPage {
  public:
    ShopPageOne() : ShopPage(0) {}
};

} // namespace tp
