// Camera: the orthographic view of the world.
//
// The camera looks down -z at the plane z = 0. orthographicSize is the
// half-height of the view in world units; the half-width follows from the
// screen's aspect. Three spaces meet here:
//   screen pixels   origin at the lower-left corner of the screen
//   viewport        0..1 across the view, origin at the lower-left corner
//   world units     the play field
// The view is fitted to `rect`, a part of the screen (all of it by default):
// viewport coordinates run 0..1 across that rect, the half-height and aspect
// are the rect's, and the picture is drawn over the whole screen, so what lies
// around the rect (a notch, a banner's strip) shows the world beyond it.
// Conversions ignore the camera's rotation (a shake tilts the picture by a few
// degrees; touches keep mapping straight). Depth: a converted point takes the
// z it was given relative to the camera (screen or viewport z added to the
// camera's own z).
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"

namespace tp {

class Camera final : public Component {
  public:
    float orthographicSize = 5; ///< half-height of the view, world units
    Color backgroundColor = Color::Hex(0x0b2740);

    /// The part of the screen the view is fitted to, in fractions of the screen from its lower-left.
    struct ViewRect {
        float x = 0, y = 0, width = 1, height = 1;
    };
    ViewRect rect;

    float aspect() const;      ///< width / height of the rect
    float pixelWidth() const;  ///< of the rect, screen pixels
    float pixelHeight() const; ///< of the rect, screen pixels
    Vec2 pixelOrigin() const;  ///< the rect's lower-left corner, screen pixels

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    /// The first active camera on an object tagged "MainCamera", else the first active camera.
    static Camera* main();
};

} // namespace tp
