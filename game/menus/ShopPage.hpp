// ShopPage: a page of the shop, in a row of pages one screen width apart. GoNext slides it one screen
// width to the left, GoPre one to the right, each over `timeToScroll` seconds with an eased start and end
// (PageMover). Positions are screen pixels of the page's centre, origin at the lower-left corner.
// ShopPageOne and ShopPageTwo are the row's two pages, under the names the scene binds.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "game/menus/ShopPagePlacement.hpp"

namespace tp {

class ShopPage : public Behaviour {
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

  protected:
    /// `index`: the page's place in the row, 0 for the first. The first page is in view before a GoNext,
    /// the second after it.
    explicit ShopPage(int index) : index_(index) {}

  private:
    Routine PageMover(Vec3 startPos, Vec3 endPos, float seconds);
    /// Screen pixels: the page's resting place on the current screen, on the next side or the previous.
    Vec3 Target(bool next) const;
    void Rest();
    ShopPageRest rest_;
    int index_;
};

} // namespace tp
