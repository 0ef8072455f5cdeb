#include "engine/render/Camera.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

int Camera::pixelWidth() const {
    return Engine::Current().screenWidth();
}
int Camera::pixelHeight() const {
    return Engine::Current().screenHeight();
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec3 c = transform().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    return {c.x + (v.x * 2 - 1) * w, c.y + (v.y * 2 - 1) * h, c.z + v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
    Vec3 c = transform().position();
    float h = orthographicSize, w = orthographicSize * aspect();
    return {((p.x - c.x) / w + 1) * 0.5f, ((p.y - c.y) / h + 1) * 0.5f, p.z - c.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
    Vec3 v = WorldToViewportPoint(p);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace tp
