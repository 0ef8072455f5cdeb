// ShopPageTwo: the shop's second page. GoNext slides it into view from the right, GoPre back out one
// screen width to the right, each over `timeToScroll` seconds with an eased start and end (PageMover).
// Positions are screen pixels of the page's centre, origin at the lower-left corner.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace tp {

class ShopPageTwo : public Behaviour {
  public:
    /// Screen pixels: the target of the current slide.
    Vec3 newLocation{};
    /// Seconds per slide.
    float timeToScroll = 1;

    void GoNext();
    void GoPre();
    bool Call(std::string_view op) override;

  private:
    Routine PageMover(Vec3 startPos, Vec3 endPos, float seconds);
};

} // namespace tp
