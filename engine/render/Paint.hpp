// Paint: what fills a shape in the rasteriser: one colour, a linear gradient or a radial (elliptic)
// gradient, each with any number of colour stops.
//
// Geometry is given in the coordinates the painter draws in; the rasteriser maps it to pixels with
// `Transformed`. Gradients are looked up in a 256-entry table of premultiplied colours, so shading a
// pixel costs a multiply-add and a lookup.
#pragma once
#include "engine/render/Rgba.hpp"

#include <array>
#include <vector>

namespace tp {

class Paint {
  public:
    struct Stop {
        float t; ///< position along the gradient, 0..1
        Rgba color;
    };
    enum class Kind { Solid, Linear, Radial };

    Paint() : Paint(Rgba{}) {}
    /// One colour everywhere (implicit: a colour can be passed where a paint is expected).
    Paint(Rgba color);
    /// Gradient along the line from (x0, y0) (t = 0) to (x1, y1) (t = 1), clamped beyond both ends.
    static Paint Linear(float x0, float y0, float x1, float y1, std::vector<Stop> stops);
    /// Gradient from the centre (t = 0) to the ellipse of radii rx, ry (t = 1), clamped beyond it.
    static Paint Radial(float cx, float cy, float rx, float ry, std::vector<Stop> stops);
    static Paint Radial(float cx, float cy, float r, std::vector<Stop> stops) {
        return Radial(cx, cy, r, r, std::move(stops));
    }

    /// True when the colour does not change along a row of pixels (one colour, or a vertical gradient).
    bool RowConstant() const { return kind == Kind::Solid || (kind == Kind::Linear && dx == 0); }
    /// The paint with its geometry mapped by p' = p * scale + (ox, oy).
    Paint Transformed(float scale, float ox, float oy) const;
    /// Premultiplied colour (r, g, b, a in 0..1) at point (x, y).
    const float* At(float x, float y) const {
        if (kind == Kind::Solid) return solid.data();
        return lut[Index(x, y)].data();
    }

  private:
    int Index(float x, float y) const;
    void BuildTable(const std::vector<Stop>& stops);

    Kind kind = Kind::Solid;
    std::array<float, 4> solid{};
    // Linear: t = (p - p0) . d; radial: t = |(p - c) / r|.
    float x0 = 0, y0 = 0, dx = 0, dy = 0;
    std::vector<std::array<float, 4>> lut;
};

} // namespace tp
