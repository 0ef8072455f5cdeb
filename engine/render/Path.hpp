// Path: outlines for the rasteriser, built from lines, curves and a few ready shapes, in the painter's
// own coordinates.
//
// Subpaths fill by the non-zero rule: a hole is a subpath wound the other way (`AddCircle(..., true)`).
// `Flatten` turns curves into line segments fine enough for the given scale (pixels per unit).
#pragma once
#include <vector>

namespace tp {

class Path {
  public:
    struct Point {
        float x, y;
    };
    struct Contour {
        std::vector<Point> points;
        bool closed = false;
    };

    Path& MoveTo(float x, float y);
    Path& LineTo(float x, float y);
    Path& QuadTo(float cx, float cy, float x, float y);
    Path& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    /// Circular arc around (cx, cy) from angle a0 to a1 (radians, y down, so positive turns clockwise on
    /// screen); joins the current point with a line if it is elsewhere.
    Path& ArcTo(float cx, float cy, float r, float a0, float a1);
    Path& Close();

    /// Closed circle; `reverse` winds it the other way (a hole in a filled shape).
    Path& AddCircle(float cx, float cy, float r, bool reverse = false);
    Path& AddEllipse(float cx, float cy, float rx, float ry, bool reverse = false);
    /// Closed rectangle with corner radius r (clamped to half the shorter side).
    Path& AddRoundRect(float x, float y, float w, float h, float r, bool reverse = false);
    /// Closed polygon through the points.
    Path& AddPolygon(const std::vector<Point>& pts, bool reverse = false);
    /// Closed star with n points, outer and inner radius, first point at angle `rotation` (radians).
    Path& AddStar(float cx, float cy, float outer, float inner, int n, float rotation);

    /// Line segments of every subpath, mapped by p * scale + (ox, oy), within `tolerance` of the curves
    /// (in the mapped units).
    std::vector<Contour> Flatten(float scale, float ox, float oy, float tolerance = 0.2f) const;
    bool Empty() const { return cmds.empty(); }

  private:
    enum class Op { Move, Line, Quad, Cubic, Close };
    struct Cmd {
        Op op;
        float v[6];
    };
    std::vector<Cmd> cmds;
    Point current{0, 0}, start{0, 0};
    bool open = false;
};

} // namespace tp
