/*
 * Records drawing commands and later replays them as polylines. Each drawing call appends to one
 * command list and tracks the current point, the subpath's start and whether a subpath is open;
 * the ready shapes are built from the same calls. Drawing with no open subpath first records a
 * move, so a line or curve in the list has a move before it, and flattening can append to the last
 * contour without a check.
 */
#include "engine/render/Path.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tp {

Path& Path::MoveTo(float x, float y) {
    cmds.push_back({Op::Move, {x, y}});
    current = start = {x, y};
    open = true;
    return *this;
}

Path& Path::LineTo(float x, float y) {
    // With no open subpath there is nothing to draw from, so the target itself becomes the start.
    // The curve calls differ: they start at the current point.
    if (!open) return MoveTo(x, y);
    cmds.push_back({Op::Line, {x, y}});
    current = {x, y};
    return *this;
}

Path& Path::QuadTo(float cx, float cy, float x, float y) {
    if (!open) MoveTo(current.x, current.y);
    cmds.push_back({Op::Quad, {cx, cy, x, y}});
    current = {x, y};
    return *this;
}

Path& Path::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (!open) MoveTo(current.x, current.y);
    cmds.push_back({Op::Cubic, {c1x, c1y, c2x, c2y, x, y}});
    current = {x, y};
    return *this;
}

Path& Path::ArcTo(float cx, float cy, float r, float a0, float a1) {
    const float sx = cx + r * std::cos(a0), sy = cy + r * std::sin(a0);
    if (!open)
        MoveTo(sx, sy);
    else
        LineTo(sx, sy);
    // Cubic pieces of at most a quarter turn each.
    const int n =
        std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / (std::numbers::pi_v<float> / 2))));
    // A sweep of 200 degrees gives 3 pieces of about 66.7 degrees. Equal angles still give one
    // piece, so n is at least 1 here.
    const float step = (a1 - a0) / n;
    // Length of the control handles as a fraction of r: a quarter turn gives 4/3 * tan(22.5
    // degrees), about 0.5523. A negative step makes k negative as well, so the handles also fit a
    // backward sweep.
    const float k = 4.0f / 3.0f * std::tan(step / 4);
    for (int i = 0; i < n; ++i) {
        const float t0 = a0 + step * i, t1 = t0 + step;
        const float c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        CubicTo(cx + r * (c0 - k * s0), cy + r * (s0 + k * c0), cx + r * (c1 + k * s1),
                cy + r * (s1 - k * c1), cx + r * c1, cy + r * s1);
    }
    return *this;
}

Path& Path::Close() {
    // A second call in a row records nothing. The current point goes back to the start, so a curve
    // added next begins there.
    if (open) cmds.push_back({Op::Close, {}});
    current = start;
    open = false;
    return *this;
}

Path& Path::AddCircle(float cx, float cy, float r, bool reverse) {
    return AddEllipse(cx, cy, r, r, reverse);
}

Path& Path::AddEllipse(float cx, float cy, float rx, float ry, bool reverse) {
    // Four cubic quarter arcs; k is the usual circle constant.
    const float k = 0.5522847f;
    // Flipping the sign of the y offsets swaps the upper and lower halves, which reverses the
    // winding.
    const float d = reverse ? -1.0f : 1.0f;
    MoveTo(cx + rx, cy);
    CubicTo(cx + rx, cy + d * k * ry, cx + k * rx, cy + d * ry, cx, cy + d * ry);
    CubicTo(cx - k * rx, cy + d * ry, cx - rx, cy + d * k * ry, cx - rx, cy);
    CubicTo(cx - rx, cy - d * k * ry, cx - k * rx, cy - d * ry, cx, cy - d * ry);
    CubicTo(cx + k * rx, cy - d * ry, cx + rx, cy - d * k * ry, cx + rx, cy);
    return Close();
}

Path& Path::AddRoundRect(float x, float y, float w, float h, float r, bool reverse) {
    // std::clamp needs ordered bounds, so w and h must not be negative.
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    const float pi = std::numbers::pi_v<float>;
    if (!reverse) {
        MoveTo(x + r, y);
        // Each ArcTo first draws a line to its own start; those lines are the straight sides.
        ArcTo(x + w - r, y + r, r, -pi / 2, 0);
        ArcTo(x + w - r, y + h - r, r, 0, pi / 2);
        ArcTo(x + r, y + h - r, r, pi / 2, pi);
        ArcTo(x + r, y + r, r, pi, 1.5f * pi);
    } else {
        // In this direction the last arc ends at the right end of the top side, and Close supplies
        // that side.
        MoveTo(x + r, y);
        ArcTo(x + r, y + r, r, 1.5f * pi, pi);
        ArcTo(x + r, y + h - r, r, pi, pi / 2);
        ArcTo(x + w - r, y + h - r, r, pi / 2, 0);
        ArcTo(x + w - r, y + r, r, 0, -pi / 2);
    }
    return Close();
}

Path& Path::AddPolygon(const std::vector<Point>& pts, bool reverse) {
    if (pts.empty()) return *this;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& p = pts[reverse ? n - 1 - i : i];
        if (i == 0)
            MoveTo(p.x, p.y);
        else
            LineTo(p.x, p.y);
    }
    return Close();
}

Path& Path::AddStar(float cx, float cy, float outer, float inner, int n, float rotation) {
    std::vector<Point> pts;
    // Outer and inner points alternate, pi / n apart: n = 5 gives 10 points in steps of 36
    // degrees. With n = 0 the list stays empty and nothing is added.
    for (int i = 0; i < 2 * n; ++i) {
        const float a = rotation + std::numbers::pi_v<float> * i / n;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return AddPolygon(pts);
}

std::vector<Path::Contour> Path::Flatten(float scale, float ox, float oy, float tolerance) const {
    std::vector<Contour> out;
    const auto map = [&](float x, float y) { return Point{x * scale + ox, y * scale + oy}; };
    Point cur{0, 0};
    const auto segments = [&](float len) {
        // The count grows with the square root of the control polygon's mapped length. For 160
        // units and a tolerance of 0.2 it is sqrt(160 / 1.6) * 2 = 20 segments.
        return std::clamp(static_cast<int>(std::ceil(std::sqrt(len * scale / (8 * tolerance)) * 2)), 1, 256);
    };
    for (const Cmd& c : cmds) {
        switch (c.op) {
        case Op::Move:
            out.push_back({});
            cur = map(c.v[0], c.v[1]);
            out.back().points.push_back(cur);
            break;
        case Op::Line:
            cur = map(c.v[0], c.v[1]);
            out.back().points.push_back(cur);
            break;
        case Op::Quad: {
            const Point p0 = cur, p1 = map(c.v[0], c.v[1]), p2 = map(c.v[2], c.v[3]);
            const float len =
                (std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y)) / scale;
            const int n = segments(len);
            // Starts at 1 because p0 is already in the contour.
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / n, u = 1 - t;
                out.back().points.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                                             u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
            }
            cur = p2;
            break;
        }
        case Op::Cubic: {
            const Point p0 = cur, p1 = map(c.v[0], c.v[1]), p2 = map(c.v[2], c.v[3]),
                        p3 = map(c.v[4], c.v[5]);
            const float len = (std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                               std::hypot(p3.x - p2.x, p3.y - p2.y)) /
                              scale;
            const int n = segments(len);
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / n, u = 1 - t;
                const float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
                out.back().points.push_back(
                    {a * p0.x + b * p1.x + d * p2.x + e * p3.x, a * p0.y + b * p1.y + d * p2.y + e * p3.y});
            }
            cur = p3;
            break;
        }
        case Op::Close:
            if (!out.empty()) {
                out.back().closed = true;
                // The first point is not repeated at the end; only the flag records the closing
                // side.
                cur = out.back().points.front();
            }
            break;
        }
    }
    return out;
}

} // namespace tp
