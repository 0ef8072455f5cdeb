#include "game/menus/ShopPagePlacement.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"

namespace tp {

bool ShopPageRest::Stale() const {
    const Engine& e = Engine::Current();
    return e.screenWidth() != width || e.screenHeight() != height;
}

void ShopPageRest::Placed() {
    const Engine& e = Engine::Current();
    width = e.screenWidth();
    height = e.screenHeight();
}

Vec3 ShopPagePlacement::Get(GameObject& page) {
    UiSystem::Rect r = Engine::Current().Module<UiSystem>().ScreenRect(page);
    return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2, 0};
}

void ShopPagePlacement::Set(GameObject& page, Vec3 screen) {
    auto* rt = page.GetComponent<RectTransform>();
    if (!rt) return;
    auto& ui = Engine::Current().Module<UiSystem>();
    UiSystem::Rect parent = page.parent() ? ui.ScreenRect(*page.parent()) : ui.safeArea();
    // The anchors' pivot point in the parent, plus the anchored position in canvas pixels.
    Vec2 anchorMin = rt->anchorMin, anchorMax = rt->anchorMax;
    float ax = parent.x0 + parent.width() * (anchorMin.x + (anchorMax.x - anchorMin.x) * rt->pivot.x);
    float ay = parent.y0 + parent.height() * (anchorMin.y + (anchorMax.y - anchorMin.y) * rt->pivot.y);
    float s = ui.scale();
    rt->anchoredPosition = {(screen.x - ax) / s, (screen.y - ay) / s};
}

} // namespace tp
