#include "game/menus/ShopPage.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "game/menus/ShopPagePlacement.hpp"

#include <algorithm>

namespace tp {

Vec3 ShopPage::Target(bool next) const {
    const Engine& e = Engine::Current();
    int w = e.screenWidth(), h = e.screenHeight();
    // In half screen widths from the left edge: page i rests at 2i + 1 before a GoNext, 2i - 1 after it.
    int halves = 2 * index_ + (next ? -1 : 1);
    return Vec3{float(halves * (w / 2)), float(h / 2), 0};
}

void ShopPage::GoNext() {
    rest_.next = true;
    rest_.Placed();
    newLocation = Target(true);
    StartCoroutine(PageMover(ShopPagePlacement::Get(gameObject()), newLocation, timeToScroll));
}

void ShopPage::GoPre() {
    rest_.next = false;
    rest_.Placed();
    newLocation = Target(false);
    StartCoroutine(PageMover(ShopPagePlacement::Get(gameObject()), newLocation, timeToScroll));
}

void ShopPage::OnEnable() {
    Rest();
}

void ShopPage::Update() {
    if (rest_.Stale()) Rest();
}

void ShopPage::Rest() {
    StopAllCoroutines(); // a slide planned for the old screen would end in the wrong place
    newLocation = Target(rest_.next);
    ShopPagePlacement::Set(gameObject(), newLocation);
    rest_.Placed();
}

Routine ShopPage::PageMover(Vec3 startPos, Vec3 endPos, float seconds) {
    float t = 0;
    do {
        t += Time::deltaTime() / seconds;
        float u = std::clamp(t, 0.0f, 1.0f);
        float s = u * u * (3 - 2 * u);
        ShopPagePlacement::Set(gameObject(), startPos + (endPos - startPos) * s);
        co_await NextFrame{};
    } while (t <= 1);
}

bool ShopPage::Call(std::string_view op) {
    if (op == "GoNext")
        GoNext();
    else if (op == "GoPre")
        GoPre();
    else
        return false;
    return true;
}

} // namespace tp
