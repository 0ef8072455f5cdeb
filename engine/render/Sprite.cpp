#include "engine/render/Sprite.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>
#include <deque>

namespace tp {
namespace {
// A deque keeps pointers stable as sprites are added.
std::deque<Sprite>& registry() {
    static std::deque<Sprite> r;
    return r;
}
} // namespace

const Sprite* Sprite::Register(Sprite s) {
    auto& r = registry();
    for (auto& e : r)
        if (e.name == s.name) {
            e = std::move(s);
            return &e;
        }
    r.push_back(std::move(s));
    return &r.back();
}

const Sprite* Sprite::Find(std::string_view name) {
    for (auto& e : registry())
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<const Sprite*> Sprite::All() {
    std::vector<const Sprite*> out;
    for (auto& e : registry()) out.push_back(&e);
    return out;
}

Bounds SpriteRenderer::bounds() const {
    Vec3 s = transform().lossyScale();
    Vec2 size = sprite ? sprite->size : Vec2{0, 0};
    return {transform().position(), {std::abs(size.x * s.x), std::abs(size.y * s.y), 0}};
}

void TrailRenderer::Tick(double now) {
    while (!points_.empty() && now - points_.front().bornAt > time) points_.pop_front();
    if (!emitting) return;
    Vec2 p = transform().position().xy();
    if (points_.empty() || (points_.back().position - p).Length() >= minVertexDistance)
        points_.push_back({p, now});
}

} // namespace tp
