// SpriteRenderer and TrailRenderer: what the world camera draws.
//
// Renderers are drawn in sortingOrder (then creation order), through the main
// camera, before the interface canvas. A SpriteRenderer draws its sprite
// centred on the object's position at the sprite's nominal size times the
// object's scale, rotated about z, tinted by `color` (alpha included).
// `materialColor` is the renderer's material colour (the game reads its rgb).
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/render/Sprite.hpp"

#include <deque>

namespace tp {

struct Bounds {
    Vec3 center;
    Vec3 size; ///< world units
};

class SpriteRenderer final : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    Color materialColor{1, 1, 1, 1};
    int sortingOrder = 0;
    bool flipX = false;

    /// World-space bounding box of the drawn sprite.
    Bounds bounds() const;
};

/// A fading ribbon behind a moving object.
class TrailRenderer final : public Component {
  public:
    float time = 0.25f;      ///< seconds a point lives
    float startWidth = 2.0f; ///< world units at the head
    float endWidth = 0.0f;   ///< world units at the tail
    Color startColor{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.3f; ///< world units between recorded points
    bool emitting = true;
    int sortingOrder = 0;

    void Clear() { points_.clear(); }
    struct Point {
        Vec2 position;
        double bornAt; ///< game seconds
    };
    const std::deque<Point>& points() const { return points_; }
    /// Records the current position and drops expired points (the drawing module calls it once per frame).
    void Tick(double now);

  private:
    std::deque<Point> points_;
};

} // namespace tp
