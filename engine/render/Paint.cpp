/*
 * Turns colours and gradient stops into premultiplied colours that can be fetched per pixel. The
 * gradient factories store an origin and two factors, then bake the stops into the table; a lookup
 * turns a point into t with those factors, and t into a table index. Solid paints leave the table
 * empty, so an index has meaning for gradients only.
 */
#include "engine/render/Paint.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

namespace {
std::array<float, 4> Premultiply(const Rgba& c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a, std::clamp(c.b, 0.0f, 1.0f) * a,
            a};
}
} // namespace

Paint::Paint(Rgba color) : kind(Kind::Solid), solid(Premultiply(color)) {}

Paint Paint::Linear(float x0, float y0, float x1, float y1, std::vector<Stop> stops) {
    Paint p;
    p.kind = Kind::Linear;
    const float lx = x1 - x0, ly = y1 - y0;
    // Dividing by the squared length makes t reach 1 at the far end: from x = 10 to 30, dx = 20 /
    // 400 = 0.05 and 20 * 0.05 = 1. Coinciding ends give zero factors, so t is 0 everywhere.
    const float len2 = std::max(lx * lx + ly * ly, 1e-12f);
    p.x0 = x0, p.y0 = y0, p.dx = lx / len2, p.dy = ly / len2;
    p.BuildTable(stops);
    return p;
}

Paint Paint::Radial(float cx, float cy, float rx, float ry, std::vector<Stop> stops) {
    Paint p;
    p.kind = Kind::Radial;
    p.x0 = cx, p.y0 = cy, p.dx = 1.0f / std::max(rx, 1e-6f), p.dy = 1.0f / std::max(ry, 1e-6f);
    p.BuildTable(stops);
    return p;
}

Paint Paint::Transformed(float scale, float ox, float oy) const {
    Paint p = *this;
    p.x0 = x0 * scale + ox;
    p.y0 = y0 * scale + oy;
    // Offsets grow with scale, so the factors shrink by it and t is unchanged at the mapped point;
    // scale must not be 0.
    p.dx = dx / scale;
    p.dy = dy / scale;
    return p;
}

int Paint::Index(float x, float y) const {
    float t;
    if (kind == Kind::Linear) {
        t = (x - x0) * dx + (y - y0) * dy;
    } else {
        const float u = (x - x0) * dx, v = (y - y0) * dy;
        t = std::sqrt(u * u + v * v);
    }
    return static_cast<int>(std::clamp(t, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Paint::BuildTable(const std::vector<Stop>& in) {
    std::vector<Stop> stops = in;
    if (stops.empty()) stops.push_back({0, Rgba{0, 0, 0, 0}});
    // Stable, so two stops at the same t keep their given order and form a hard edge.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
    lut.resize(256);
    size_t k = 0;
    for (int i = 0; i < 256; ++i) {
        const float t = i / 255.0f;
        while (k + 1 < stops.size() && stops[k + 1].t <= t) ++k;
        // Mixed premultiplied, so a fade to transparent keeps its hue instead of greying.
        if (t <= stops.front().t) {
            lut[i] = Premultiply(stops.front().color);
        } else if (k + 1 >= stops.size()) {
            lut[i] = Premultiply(stops.back().color);
        } else {
            const float span = stops[k + 1].t - stops[k].t;
            const float f = span > 0 ? (t - stops[k].t) / span : 1.0f;
            const auto a = Premultiply(stops[k].color), b = Premultiply(stops[k + 1].color);
            for (int c = 0; c < 4; ++c) lut[i][c] = a[c] + (b[c] - a[c]) * f;
        }
    }
}

} // namespace tp
