#include "game/ball/ScreenCover.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>

namespace tp {

void ScreenCover::Start() {
    Camera* cam = Camera::main();
    auto* r = GetComponent<SpriteRenderer>();
    if (!cam || !r || !r->sprite || r->sprite->size.x <= 0 || r->sprite->size.y <= 0) return;
    Engine& e = Engine::Current();
    width_ = e.screenWidth(), height_ = e.screenHeight();
    Vec3 lo = cam->ScreenToWorldPoint({0, 0, 0});
    Vec3 hi = cam->ScreenToWorldPoint({float(e.screenWidth()), float(e.screenHeight()), 0});
    Vec2 art = r->sprite->size;
    float k = std::max((hi.x - lo.x) / art.x, (hi.y - lo.y) / art.y);
    Transform& t = transform();
    t.SetLocalScale({k, k, 1});
    // The sprite's pivot sits at `pivot` of its picture.
    float z = t.position().z;
    t.SetPosition({(lo.x + hi.x) / 2 + (r->sprite->pivot.x - 0.5f) * art.x * k,
                   lo.y + r->sprite->pivot.y * art.y * k, z});
}

void ScreenCover::Update() {
    // The camera, made before the picture, has refitted in its own Update this frame.
    Engine& e = Engine::Current();
    if (e.screenWidth() != width_ || e.screenHeight() != height_) Start();
}

} // namespace tp
