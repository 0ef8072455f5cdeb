#include "game/menus/BackgroundCover.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>

namespace tp {

void BackgroundCover::Start() {
    Fit();
}

void BackgroundCover::Update() {
    const Engine& e = Engine::Current();
    if (e.screenWidth() != width_ || e.screenHeight() != height_) Fit();
}

void BackgroundCover::Fit() {
    const Engine& e = Engine::Current();
    width_ = e.screenWidth(), height_ = e.screenHeight();
    Camera* cam = Camera::main();
    auto* r = GetComponent<SpriteRenderer>();
    if (!cam || !r || !r->sprite || r->sprite->size.x <= 0 || r->sprite->size.y <= 0) return;
    float viewH = 2 * cam->orthographicSize, viewW = viewH * cam->aspect();
    float k = std::max({1.0f, viewW / r->sprite->size.x, viewH / r->sprite->size.y});
    transform().SetLocalScale({k, k, 1});
}

} // namespace tp
