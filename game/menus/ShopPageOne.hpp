// ShopPageOne: the shop's first page. GoNext slides it one screen width out to the left, GoPre back into
// view, each over `timeToScroll` seconds with an eased start and end (PageMover). Positions are screen
// pixels of the page's centre, origin at the lower-left corner.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "game/menus/ShopPagePlacement.hpp"

namespace tp {

class ShopPageOne : public Behaviour {
  public:
    /// Screen pixels: the target of the current slide.
    Vec3 newLocation{};
    /// Seconds per slide.
    float timeToScroll = 1;

    void GoNext();
    void GoPre();
    bool Call(std::string_view op) override;
    /// Each showing and each resize put the page where the last press sent it, for the screen it is on.
    void OnEnable() override;
    void Update() override;

  private:
    Routine PageMover(Vec3 startPos, Vec3 endPos, float seconds);
    /// Screen pixels: the page's resting place on the current screen, on the next side or the previous.
    static Vec3 Target(bool next);
    void Rest();
    ShopPageRest rest_;
};

} // namespace tp
