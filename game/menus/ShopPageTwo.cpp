#include "game/menus/ShopPageTwo.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "game/menus/ShopPagePlacement.hpp"

#include <algorithm>

namespace tp {

void ShopPageTwo::GoNext() {
    newLocation = {float(Engine::Current().screenWidth() / 2), float(Engine::Current().screenHeight() / 2),
                   0};
    StartCoroutine(PageMover(ShopPagePlacement::Get(gameObject()), newLocation, timeToScroll));
}

void ShopPageTwo::GoPre() {
    newLocation = {float(3 * (Engine::Current().screenWidth() / 2)),
                   float(Engine::Current().screenHeight() / 2), 0};
    StartCoroutine(PageMover(ShopPagePlacement::Get(gameObject()), newLocation, timeToScroll));
}

Routine ShopPageTwo::PageMover(Vec3 startPos, Vec3 endPos, float seconds) {
    float t = 0;
    do {
        t += Time::deltaTime() / seconds;
        float u = std::clamp(t, 0.0f, 1.0f);
        float s = u * u * (3 - 2 * u);
        ShopPagePlacement::Set(gameObject(), startPos + (endPos - startPos) * s);
        co_await NextFrame{};
    } while (t <= 1);
}

bool ShopPageTwo::Call(std::string_view op) {
    if (op == "GoNext")
        GoNext();
    else if (op == "GoPre")
        GoPre();
    else
        return false;
    return true;
}

} // namespace tp
