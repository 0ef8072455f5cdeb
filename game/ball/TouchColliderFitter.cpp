#include "game/ball/TouchColliderFitter.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

void TouchColliderFitter::Start() {
    auto* box = GetComponent<BoxCollider2D>();
    Camera* cam = Camera::main();
    GameObject* b = band.Get();
    if (!box || !cam || !b) return;
    Engine& e = Engine::Current();
    width_ = e.screenWidth(), height_ = e.screenHeight();
    auto& ui = e.Module<UiSystem>();
    Vec3 centre = transform().position();
    float halfW = 0, halfH = 0;
    for (Button* button : b->GetComponentsInChildren<Button>(true)) {
        UiSystem::Rect r = ui.ScreenRect(button->gameObject());
        if (r.width() <= 0 || r.height() <= 0) continue;
        for (Vec2 px : {Vec2{r.x0, r.y0}, Vec2{r.x1, r.y1}}) {
            Vec3 w = cam->ScreenToWorldPoint({px.x, px.y, 0});
            halfW = std::max(halfW, std::abs(w.x - centre.x));
            halfH = std::max(halfH, std::abs(w.y - centre.y));
        }
    }
    box->size = {2 * (halfW + margin), 2 * (halfH + margin)};
}

void TouchColliderFitter::Update() {
    // The camera, made before the box, has refitted in its own Update this frame.
    Engine& e = Engine::Current();
    if (e.screenWidth() != width_ || e.screenHeight() != height_) Start();
}

} // namespace tp
