#include "game/ball/CameraCalibrator.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace tp {

void CameraCalibrator::Awake() {
    Camera* cam = Camera::main();
    SpriteRenderer* r = rink.Get();
    if (!cam || !r) return;
    Engine& e = Engine::Current();
    float s = float(e.screenWidth()) / float(e.screenHeight());
    Bounds b = r->bounds();
    float w = b.size.x, h = b.size.y;
    if (w <= 0 || h <= 0) return; // no picture yet: nothing to fit to
    cam->orthographicSize = HalfHeight(s, w, h);
}

float CameraCalibrator::HalfHeight(float s, float w, float h) {
    float r = w / h;
    return s >= r ? (h / 2) * (r / s) : h / 2;
}

} // namespace tp
