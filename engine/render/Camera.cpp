#include "engine/render/Camera.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

float Camera::pixelWidth() const {
    return rect.width * float(Engine::Current().screenWidth());
}
float Camera::pixelHeight() const {
    return rect.height * float(Engine::Current().screenHeight());
}
Vec2 Camera::pixelOrigin() const {
    Engine& e = Engine::Current();
    return {rect.x * float(e.screenWidth()), rect.y * float(e.screenHeight())};
}
float Camera::aspect() const {
    return pixelWidth() / pixelHeight();
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Vec2 o = pixelOrigin();
    return {(s.x - o.x) / pixelWidth(), (s.y - o.y) / pixelHeight(), s.z};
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
    Vec2 o = pixelOrigin();
    return {o.x + v.x * pixelWidth(), o.y + v.y * pixelHeight(), v.z};
}

Camera* Camera::main() {
    // Asked several times a frame: no list of every camera, and nothing more is looked at once the
    // tagged one is found (it is among a scene's first objects).
    Camera *first = nullptr, *tagged = nullptr;
    Engine::Current().ForEachObject([&](GameObject& o) {
        if (tagged || !o.activeInHierarchy() || o.IsDestroyed()) return;
        for (auto& c : o.components()) {
            auto* cam = ComponentAs<Camera>(c.get());
            if (!cam || !cam->enabled()) continue;
            if (o.CompareTag("MainCamera")) {
                tagged = cam;
                return;
            }
            if (!first) first = cam;
        }
    });
    return tagged ? tagged : first;
}

} // namespace tp
