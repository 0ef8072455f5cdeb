/*
 * Draws anti-aliased shapes, paths, glows and images into a Pixmap of premultiplied pixels. A call
 * maps its geometry from design units to pixels with s, tx and ty, clips a pixel box with Bounds,
 * and works out a coverage for the pixels inside. Simple shapes hand Shade a coverage function,
 * while paths build a buffer of signed areas or a coverage mask first, and images sample a source.
 * The results meet in Put and FillRun, which apply the shared blend mode and opacity. Rows outside
 * the range set on the Pixmap are left untouched.
 */
#include "engine/render/Raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tp {

namespace {
inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Linear ramp one pixel wide, centred on the edge; distances are negative inside. A pixel centre
// 0.25 inside gets 0.75, one on the edge 0.5, one 0.5 or more outside 0.
inline float EdgeCoverage(float signedDistance) {
    return Clamp01(0.5f - signedDistance);
}
// A band `halfWidth` either side of a centre line, at distance d from it; bands thinner than a pixel
// cover in proportion to their width instead of drawing a full-strength hairline.
inline float BandCoverage(float d, float halfWidth) {
    // With halfWidth 0.1 the ramp alone would give 0.6 on the centre line; the cap 2 * 0.1 holds
    // it at 0.2, the band's true share of the pixel.
    return std::min(EdgeCoverage(d - halfWidth), std::min(2 * halfWidth, 1.0f));
}
} // namespace

// Pixels whose whole square lies within half-width sqrt(halfSquared) of x = centre (none if negative).
Raster::Span Raster::InnerSpan(float centre, float halfSquared) {
    if (halfSquared <= 0) return {0, 0};
    const float h = std::sqrt(halfSquared);
    // The span is half-open and keeps at least half a pixel in hand on each side: centre 10 and
    // half-width 4 give [7, 13). A small half-width can give a > b, which Shade treats as empty.
    return {static_cast<int>(std::ceil(centre - h + 0.5f)), static_cast<int>(std::floor(centre + h - 0.5f))};
}

// Half-open pixel box around a shape, one pixel wider than the shape so its soft edge fits, then
// cut to the image. The negated test also catches NaN, and the inverted start values that FillPath
// and StrokePath keep for a path without points.
Raster::Box Raster::Bounds(float minx, float miny, float maxx, float maxy) const {
    // Clamped as floats first: a shape far off the image must not overflow the integer conversion.
    if (!(minx <= maxx && miny <= maxy)) return {0, 0, 0, 0};
    const float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    // Clamping to one past the image, not to its edge, lets shapes outside come out empty: on a
    // 100 px wide image, minx 5000 becomes 101, so x0 = 100 = x1.
    Box b{static_cast<int>(std::floor(std::clamp(minx, -1.0f, w + 1))) - 1,
          static_cast<int>(std::floor(std::clamp(miny, -1.0f, h + 1))) - 1,
          static_cast<int>(std::ceil(std::clamp(maxx, -1.0f, w + 1))) + 1,
          static_cast<int>(std::ceil(std::clamp(maxy, -1.0f, h + 1))) + 1};
    b.x0 = std::max(b.x0, 0), b.y0 = std::max(b.y0, 0);
    b.x1 = std::min(b.x1, img.Width()), b.y1 = std::min(b.y1, img.Height());
    return b;
}

// Blends one pixel. src is premultiplied in 0..1, d holds premultiplied bytes, and k is coverage
// times opacity, so scaling all four channels of src by k fades it correctly.
inline void Raster::Put(uint8_t* d, const float* src, float k) const {
    switch (blend) {
    case Blend::Normal: {
        const float inv = 1.0f - src[3] * k;
        const float m = 255.0f * k;
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(src[c] * m + d[c] * inv + 0.5f);
        break;
    }
    case Blend::Add: {
        const float m = 255.0f * k;
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min(255.0f, d[c] + src[c] * m + 0.5f));
        break;
    }
    case Blend::Atop: {
        // Source-atop: colour lands only where the target has alpha; the target's alpha is kept.
        const float da = d[3] / 255.0f;
        const float inv = 1.0f - src[3] * k;
        // The source is scaled by the target's alpha as well, because the target is premultiplied:
        // opaque white over alpha 128 writes 128, so the colour does not rise above the alpha.
        const float m = 255.0f * k * da;
        for (int c = 0; c < 3; ++c)
            d[c] = static_cast<uint8_t>(std::min(255.0f, src[c] * m + d[c] * inv + 0.5f));
        break;
    }
    case Blend::Erase: {
        const float inv = 1.0f - src[3] * k;
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(d[c] * inv + 0.5f);
        break;
    }
    }
}

void Raster::FillRun(uint8_t* row, int a, int b, float py, const Paint& paint, const float* rc) const {
    if (a >= b) return;
    if (rc && blend == Blend::Normal) {
        const float k = opacity;
        const float inv = 1.0f - rc[3] * k;
        uint8_t src[4];
        for (int c = 0; c < 4; ++c) src[c] = static_cast<uint8_t>(rc[c] * 255.0f * k + 0.5f);
        // At 1/512 or less the old value could add at most 255/512, less than half a level, so the
        // target need not be read.
        if (inv <= 1.0f / 512) {
            // Opaque: a plain store.
            uint32_t v;
            std::memcpy(&v, src, 4);
            uint32_t* p = reinterpret_cast<uint32_t*>(row) + a;
            std::fill(p, p + (b - a), v);
            return;
        }
        const uint32_t m = static_cast<uint32_t>(inv * 65536.0f + 0.5f);
        for (uint8_t* d = row + a * 4; d < row + b * 4; d += 4)
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(src[c] + ((d[c] * m + 32768) >> 16));
        return;
    }
    if (rc && blend == Blend::Add) {
        uint32_t src[4];
        for (int c = 0; c < 4; ++c) src[c] = static_cast<uint32_t>(rc[c] * 255.0f * opacity + 0.5f);
        for (uint8_t* d = row + a * 4; d < row + b * 4; d += 4)
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, d[c] + src[c]));
        return;
    }
    for (int x = a; x < b; ++x) Put(row + x * 4, rc ? rc : paint.At(x + 0.5f, py), opacity);
}

// Shades a box row by row. coverage(px, py) is asked at pixel centres; inner(py) names a span
// known to be fully covered, which skips coverage and goes through FillRun. An inner span may be
// too small at the cost of speed, but one too large would paint soft edge pixels at full strength.
template <class Cov, class Inner>
void Raster::Shade(const Box& b, const Paint& p, Cov coverage, Inner inner) {
    if (b.Empty()) return;
    const Paint paint = p.Transformed(s, tx, ty);
    const bool rowConstant = paint.RowConstant();
    for (int y = std::max(b.y0, img.RowsBegin()), y1 = std::min(b.y1, img.RowsEnd()); y < y1; ++y) {
        const float py = y + 0.5f;
        uint8_t* row = img.At(0, y);
        Span sp = inner(py);
        sp.a = std::max(sp.a, b.x0), sp.b = std::min(sp.b, b.x1);
        // An empty or inverted span is moved to the right end, so the first edge call takes the
        // whole row and the second nothing. Left at a = 11, b = 9, pixels 9 and 10 would be
        // blended twice.
        if (sp.a >= sp.b) sp.a = sp.b = b.x1;
        const float* rc = rowConstant ? paint.At(b.x0 + 0.5f, py) : nullptr;
        const auto edge = [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                const float px = x + 0.5f;
                const float c = coverage(px, py);
                if (c <= 0.0f) continue;
                Put(row + x * 4, rc ? rc : paint.At(px, py), c * opacity);
            }
        };
        edge(b.x0, sp.a);
        FillRun(row, sp.a, sp.b, py, paint, rc);
        edge(sp.b, b.x1);
    }
}

void Raster::Fill(const Paint& paint) {
    const int w = img.Width();
    Shade(
        Box{0, 0, w, img.Height()}, paint, [](float, float) { return 1.0f; },
        [w](float) {
            return Span{0, w};
        });
}

void Raster::FillRect(float x, float y, float w, float h, const Paint& paint) {
    const float x0 = x * s + tx, y0 = y * s + ty, x1 = (x + w) * s + tx, y1 = (y + h) * s + ty;
    // Exact area of the pixel inside the rectangle, per axis.
    Shade(
        Bounds(x0, y0, x1, y1), paint,
        [=](float px, float py) {
            // Overlap of the pixel's square with the rectangle, clamped because it goes negative
            // outside. For x0 = 2.25 and x1 = 5.5, pixel 2 gets 0.75, pixels 3 and 4 get 1, and
            // pixel 5 gets 0.5.
            const float cx = Clamp01(std::min(px + 0.5f, x1) - std::max(px - 0.5f, x0));
            const float cy = Clamp01(std::min(py + 0.5f, y1) - std::max(py - 0.5f, y0));
            return cx * cy;
        },
        [=](float py) {
            if (py - 0.5f < y0 || py + 0.5f > y1) return Span{0, 0};
            return Span{static_cast<int>(std::ceil(x0)), static_cast<int>(std::floor(x1))};
        });
}

void Raster::FillDisc(float cx, float cy, float r, const Paint& paint) {
    const float X = cx * s + tx, Y = cy * s + ty, R = r * s;
    if (!(R > 0)) return;
    // At R = 0.4 the ramp would give 0.9 at the centre; the cap holds it to 0.50. From R of about
    // 0.57 the cap is 1 and has no effect.
    const float most = std::min(1.0f, 3.14159265f * R * R); // a disc smaller than a pixel covers its area
    Shade(
        Bounds(X - R, Y - R, X + R, Y + R), paint,
        [=](float px, float py) {
            return std::min(most, EdgeCoverage(std::sqrt((px - X) * (px - X) + (py - Y) * (py - Y)) - R));
        },
        [=](float py) { return InnerSpan(X, (R - 1) * (R - 1) - (py - Y) * (py - Y)); });
}

void Raster::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    const float X = cx * s + tx, Y = cy * s + ty, RX = rx * s, RY = ry * s;
    if (!(RX > 0 && RY > 0)) return;
    // Distance approximated by the implicit function over its gradient: exact enough for a 1 px ramp.
    Shade(
        Bounds(X - RX, Y - RY, X + RX, Y + RY), paint,
        [=](float px, float py) {
            const float u = (px - X) / RX, v = (py - Y) / RY;
            const float f = std::sqrt(u * u + v * v);
            if (f < 1e-6f) return 1.0f;
            const float gu = u / (RX * f), gv = v / (RY * f);
            const float g = std::sqrt(gu * gu + gv * gv);
            // For radii 10 and 5, a point 10.5 right of the centre has f = 1.05 and g = 0.1, so a
            // distance of 0.5 pixels and no coverage.
            return EdgeCoverage((f - 1.0f) / std::max(g, 1e-6f));
        },
        [=](float py) {
            // The ellipse shrunk by a pixel on both axes lies inside the fully covered part.
            const float ry = RY - 1, rx = RX - 1;
            if (ry <= 0 || rx <= 0) return Span{0, 0};
            const float v = (py - Y) / ry;
            return InnerSpan(X, v * v < 1 ? rx * rx * (1 - v * v) : -1.0f);
        });
}

void Raster::StrokeRing(float cx, float cy, float r, float width, const Paint& paint) {
    // W is half the stroke width, so the band straddles the radius: R = 10 and W = 2 cover
    // distances 8 to 12. With W above R the middle fills in.
    const float X = cx * s + tx, Y = cy * s + ty, R = r * s, W = width * s * 0.5f;
    if (!(W > 0) || R < 0) return;
    const float outer = R + W;
    Shade(Bounds(X - outer, Y - outer, X + outer, Y + outer), paint, [=](float px, float py) {
        const float d = std::sqrt((px - X) * (px - X) + (py - Y) * (py - Y));
        return BandCoverage(std::abs(d - R), W);
    });
}

namespace {
// Signed distance to a box centred at the origin with half-extents (hx, hy) and corner radius r.
inline float RoundBoxDistance(float px, float py, float hx, float hy, float r) {
    // q is the offset from the centre of the nearest corner's arc. Beyond it on both axes the
    // distance is to the arc; otherwise the larger component decides. With hx 10, hy 6 and r 2,
    // the point (9, 0) has q = (1, -4) and distance -1, one pixel inside.
    const float qx = std::abs(px) - (hx - r), qy = std::abs(py) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
} // namespace

void Raster::FillRoundBox(float x, float y, float w, float h, float radius, const Paint& paint) {
    if (!(w > 0 && h > 0)) return;
    const float hx = w * s * 0.5f, hy = h * s * 0.5f;
    const float X = x * s + tx + hx, Y = y * s + ty + hy;
    const float r = std::clamp(radius * s, 0.0f, std::min(hx, hy));
    Shade(
        Bounds(X - hx, Y - hy, X + hx, Y + hy), paint,
        [=](float px, float py) { return EdgeCoverage(RoundBoxDistance(px - X, py - Y, hx, hy, r)); },
        [=](float py) {
            const float dy = std::abs(py - Y);
            if (dy > hy - 1) return Span{0, 0};
            const float straight = hy - r;
            if (dy <= straight) return InnerSpan(X, (hx - 1) * (hx - 1));
            const float cy = dy - straight, rr = r - 1;
            if (rr <= 0 || cy >= rr) return Span{0, 0};
            // In the corner rows the half-width is the arc centre's offset plus the half chord of
            // an arc one pixel smaller. With hx 20, hy 10, r 6 and dy 7, cy is 3 and rr is 5, so
            // half = 14 + 4 = 18.
            const float half = hx - r + std::sqrt(rr * rr - cy * cy);
            return InnerSpan(X, half * half);
        });
}

void Raster::StrokeRoundBox(float x, float y, float w, float h, float radius, float width,
                            const Paint& paint) {
    if (!(w > 0 && h > 0 && width > 0)) return;
    const float hx = w * s * 0.5f, hy = h * s * 0.5f;
    const float X = x * s + tx + hx, Y = y * s + ty + hy;
    const float r = std::clamp(radius * s, 0.0f, std::min(hx, hy));
    const float W = width * s * 0.5f;
    // Adding W moves the centre line inwards by half the stroke, so the stroke lies inside the
    // box, from its edge to a depth of 2 * W.
    const auto cov = [=](float px, float py) {
        return BandCoverage(std::abs(RoundBoxDistance(px - X, py - Y, hx, hy, r) + W), W);
    };
    // Only a band along the edge can be covered: four corner boxes and four thin strips between them.
    const Box all = Bounds(X - hx, Y - hy, X + hx, Y + hy);
    const float corner = std::max(r, 2 * W) + 2, strip = 2 * W + 2;
    const int cx0 = static_cast<int>(std::ceil(X - hx + corner)), cx1 = static_cast<int>(X + hx - corner);
    const int cy0 = static_cast<int>(std::ceil(Y - hy + corner)), cy1 = static_cast<int>(Y + hy - corner);
    if (cx0 >= cx1 || cy0 >= cy1) {
        Shade(all, paint, cov);
        return;
    }
    const int sx0 = static_cast<int>(std::ceil(X - hx + strip)), sx1 = static_cast<int>(X + hx - strip);
    const int sy0 = static_cast<int>(std::ceil(Y - hy + strip)), sy1 = static_cast<int>(Y + hy - strip);
    // The eight parts must not share a pixel, or it would be blended twice. strip is at most
    // corner, and cx0 < cx1 and cy0 < cy1 hold here, so opposite strips cannot meet.
    const auto clip = [&](int x0, int y0, int x1, int y1) {
        Shade(Box{std::max(x0, all.x0), std::max(y0, all.y0), std::min(x1, all.x1), std::min(y1, all.y1)},
              paint, cov);
    };
    clip(all.x0, all.y0, cx0, cy0), clip(cx1, all.y0, all.x1, cy0); // corners
    clip(all.x0, cy1, cx0, all.y1), clip(cx1, cy1, all.x1, all.y1);
    clip(cx0, all.y0, cx1, sy0), clip(cx0, sy1, cx1, all.y1); // top and bottom
    clip(all.x0, cy0, sx0, cy1), clip(sx1, cy0, all.x1, cy1); // left and right
}

namespace {
inline float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    const float len2 = vx * vx + vy * vy;
    // t is the position of the nearest point along the segment, 0 at a and 1 at b; the clamp is
    // what makes the caps round. A segment of no length falls back to the distance from a, which
    // draws a dot.
    const float t = len2 > 0 ? Clamp01((wx * vx + wy * vy) / len2) : 0.0f;
    const float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

void Raster::StrokeLine(float x0, float y0, float x1, float y1, float width, const Paint& paint) {
    const float ax = x0 * s + tx, ay = y0 * s + ty, bx = x1 * s + tx, by = y1 * s + ty, W = width * s * 0.5f;
    if (!(W > 0)) return;
    Shade(Bounds(std::min(ax, bx) - W, std::min(ay, by) - W, std::max(ax, bx) + W, std::max(ay, by) + W),
          paint,
          [=](float px, float py) { return BandCoverage(SegmentDistance(px, py, ax, ay, bx, by), W); });
}

void Raster::Glow(float cx, float cy, float r, Rgba color, float falloff) {
    if (!(r > 0)) return;
    const float X = cx * s + tx, Y = cy * s + ty, R = std::max(r * s, 1e-3f);
    const float inv = 1.0f / R;
    const bool square = falloff == 2.0f;
    Shade(Bounds(X - R, Y - R, X + R, Y + R), Paint(color), [=](float px, float py) {
        // t falls from 1 at the centre to 0 at the radius, and falloff bends it: halfway out,
        // falloff 1 gives 0.5 and falloff 2 gives 0.25.
        const float t = 1.0f - std::sqrt((px - X) * (px - X) + (py - Y) * (py - Y)) * inv;
        if (t <= 0) return 0.0f;
        return square ? t * t : std::pow(t, falloff);
    });
}

// Paints through a coverage mask that holds one float per pixel of b, row by row, indexed from b's
// top left corner. The mask must have been built for this same box, since b gives its row width.
void Raster::CompositeMask(const Box& b, const std::vector<float>& mask, const Paint& p) {
    const int bw = b.x1 - b.x0;
    const Paint paint = p.Transformed(s, tx, ty);
    const bool rowConstant = paint.RowConstant();
    for (int y = std::max(b.y0, img.RowsBegin()), y1 = std::min(b.y1, img.RowsEnd()); y < y1; ++y) {
        const float* m = mask.data() + static_cast<size_t>(y - b.y0) * bw;
        uint8_t* row = img.At(0, y);
        const float py = y + 0.5f;
        const float* rc = rowConstant ? paint.At(b.x0 + 0.5f, py) : nullptr;
        for (int x = b.x0; x < b.x1;) {
            const float c = m[x - b.x0];
            if (c >= 1.0f) {
                // Runs of full coverage go through the fast store.
                int e = x + 1;
                while (e < b.x1 && m[e - b.x0] >= 1.0f) ++e;
                FillRun(row, x, e, py, paint, rc);
                x = e;
                continue;
            }
            if (c > 0.0f) Put(row + x * 4, rc ? rc : paint.At(x + 0.5f, py), c * opacity);
            ++x;
        }
    }
}

// Fills by accumulating signed areas instead of testing pixels, so the cost of an edge follows the
// rows and pixels it crosses. Flattening takes the pixel transform, so its tolerance is in pixels
// and larger scales get finer curves.
void Raster::FillPath(const Path& path, const Paint& paint) {
    const auto contours = path.Flatten(s, tx, ty);
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (const auto& c : contours)
        for (const auto& p : c.points) {
            minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
        }
    const Box b = Bounds(minx, miny, maxx, maxy);
    if (b.Empty()) return;
    const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
    // Signed-area accumulation: each edge adds the area it sweeps in each pixel of a row (and the
    // remainder to the next pixel); a running sum along the row then gives the winding coverage.
    const int aw = bw + 2;
    // Two spare columns: an edge clamped to the right border writes at bw and bw + 1.
    std::vector<float> acc(static_cast<size_t>(aw) * bh, 0.0f);
    const auto edge = [&](Path::Point p0, Path::Point p1) {
        p0.x -= b.x0, p0.y -= b.y0, p1.x -= b.x0, p1.y -= b.y0;
        if (p0.y == p1.y) return;
        float dir = 1;
        if (p0.y > p1.y) std::swap(p0, p1), dir = -1;
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float y0 = p0.y, x = p0.x;
        if (y0 < 0) x -= y0 * dxdy, y0 = 0;
        const float yend = std::min(p1.y, static_cast<float>(bh));
        // Parts left of the box are squeezed onto column 0, not dropped, because the fill to their
        // right still needs their winding. Parts to the right land in column bw, beyond the last
        // one composited.
        const auto clampx = [&](float v) { return std::clamp(v, 0.0f, static_cast<float>(bw)); };
        for (int yi = static_cast<int>(y0); yi < bh && yi < yend; ++yi) {
            float* line = acc.data() + static_cast<size_t>(yi) * aw;
            const float dy =
                std::min(static_cast<float>(yi + 1), yend) - std::max(static_cast<float>(yi), y0);
            if (dy <= 0) continue;
            const float xnext = x + dxdy * dy;
            const float d = dy * dir;
            float xa = clampx(x), xb = clampx(xnext);
            if (xa > xb) std::swap(xa, xb);
            const float xaf = std::floor(xa);
            const int xai = static_cast<int>(xaf);
            const float xbc = std::ceil(xb);
            const int xbi = static_cast<int>(xbc);
            // The edge stays in one pixel column here, and xmf is its mean offset. A vertical edge
            // at x = 2.25 over a full row adds 0.75 to column 2 and 0.25 to column 3, so the
            // running sum is 0.75 and then 1.
            if (xbi <= xai + 1) {
                const float xmf = 0.5f * (xa + xb) - xaf;
                line[xai] += d - d * xmf;
                line[xai + 1] += d * xmf;
            } else {
                // A flat edge spreads d over the columns it crosses. From 0.5 to 2.5 with d = 1,
                // the columns get 0.0625, 0.4375, 0.4375 and 0.0625, and the running sum climbs
                // 0.0625, 0.5, 0.9375, 1.
                const float sl = 1.0f / (xb - xa);
                const float x0f = xa - xaf;
                const float a0 = 0.5f * sl * (1 - x0f) * (1 - x0f);
                const float x1f = xb - xbc + 1;
                const float am = 0.5f * sl * x1f * x1f;
                line[xai] += d * a0;
                if (xbi == xai + 2) {
                    line[xai + 1] += d * (1 - a0 - am);
                } else {
                    const float a1 = sl * (1.5f - x0f);
                    line[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; ++xi) line[xi] += d * sl;
                    const float a2 = a1 + (xbi - xai - 3) * sl;
                    line[xbi - 1] += d * (1 - a2 - am);
                }
                line[xbi] += d * am;
            }
            // The unclamped x is carried on, so an edge that starts beside the box enters it at
            // the right column.
            x = xnext;
        }
    };
    for (const auto& c : contours) {
        const auto& pts = c.points;
        for (size_t i = 0; i + 1 < pts.size(); ++i) edge(pts[i], pts[i + 1]);
        if (pts.size() > 1) edge(pts.back(), pts.front()); // fills always close
    }
    // Between two edges the running sum, and so the coverage, is constant: composite run by run.
    const Paint shade = paint.Transformed(s, tx, ty);
    const bool rowConstant = shade.RowConstant();
    // The accumulation above runs over every row (an edge steps from row to row, so a row's sums depend
    // on where the edge began); only the composite is limited to the image's rows.
    for (int y = std::max(0, img.RowsBegin() - b.y0), y1 = std::min(bh, img.RowsEnd() - b.y0); y < y1; ++y) {
        const float* line = acc.data() + static_cast<size_t>(y) * aw;
        uint8_t* row = img.At(0, b.y0 + y);
        const float py = b.y0 + y + 0.5f;
        const float* rc = rowConstant ? shade.At(b.x0 + 0.5f, py) : nullptr;
        float sum = 0;
        for (int x = 0; x < bw;) {
            sum += line[x];
            // The absolute value lets either winding fill, and the cap handles overlaps: two turns
            // the same way sum to 2 and count as 1, while a hole wound the other way sums to 0.
            const float c = std::min(std::abs(sum), 1.0f);
            int e = x + 1;
            while (e < bw && line[e] == 0.0f) ++e;
            const int px0 = b.x0 + x, px1 = b.x0 + e;
            // Rounding in the running sum can leave 0.99999 or 0.00001 where 1 or 0 is meant; the
            // margins at both ends keep the fast path and skip empty pixels.
            if (c >= 1.0f - 1e-4f) {
                FillRun(row, px0, px1, py, shade, rc);
            } else if (c > 1e-4f) {
                for (int px = px0; px < px1; ++px)
                    Put(row + px * 4, rc ? rc : shade.At(px + 0.5f, py), c * opacity);
            }
            x = e;
        }
    }
}

void Raster::StrokePath(const Path& path, float width, const Paint& paint) {
    const float W = width * s * 0.5f;
    if (!(W > 0)) return;
    const auto contours = path.Flatten(s, tx, ty);
    float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
    for (const auto& c : contours)
        for (const auto& p : c.points) {
            minx = std::min(minx, p.x - W), maxx = std::max(maxx, p.x + W);
            miny = std::min(miny, p.y - W), maxy = std::max(maxy, p.y + W);
        }
    const Box b = Bounds(minx, miny, maxx, maxy);
    if (b.Empty()) return;
    const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
    // Union of round-capped segments: the largest coverage wins, so joins never double up.
    std::vector<float> mask(static_cast<size_t>(bw) * bh, 0.0f);
    const auto segment = [&](Path::Point a, Path::Point e) {
        // This box lies within b, which was built from the same points widened by the same W, so
        // the mask index stays in range.
        const Box sb = Bounds(std::min(a.x, e.x) - W, std::min(a.y, e.y) - W, std::max(a.x, e.x) + W,
                              std::max(a.y, e.y) + W);
        for (int y = std::max(sb.y0, img.RowsBegin()), y1 = std::min(sb.y1, img.RowsEnd()); y < y1; ++y)
            for (int x = sb.x0; x < sb.x1; ++x) {
                const float c = BandCoverage(SegmentDistance(x + 0.5f, y + 0.5f, a.x, a.y, e.x, e.y), W);
                float& m = mask[static_cast<size_t>(y - b.y0) * bw + (x - b.x0)];
                m = std::max(m, c);
            }
    };
    for (const auto& c : contours) {
        const auto& pts = c.points;
        // A lone point is drawn as a dot. Unlike in FillPath, an open contour stays open, and a
        // closed one with two points gets no closing segment, since that would retrace the first.
        if (pts.size() == 1) segment(pts[0], pts[0]);
        for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
        if (c.closed && pts.size() > 2) segment(pts.back(), pts.front());
    }
    CompositeMask(b, mask, paint);
}

namespace {
// Bilinear sample of channel `ch` of src at continuous pixel coordinates (u, v), clamped to the rectangle.
inline float SampleChannel(const Pixmap& src, int sx, int sy, int sw, int sh, float u, float v, int ch) {
    // Texel centres sit at half coordinates: u = 1.5 hits texel 1 exactly, and u = 2 mixes texels
    // 1 and 2 equally.
    u -= 0.5f, v -= 0.5f;
    const float fu = std::floor(u), fv = std::floor(v);
    const float au = u - fu, av = v - fv;
    const auto at = [&](int x, int y) {
        x = std::clamp(x, sx, sx + sw - 1), y = std::clamp(y, sy, sy + sh - 1);
        return static_cast<float>(src.At(x, y)[ch]);
    };
    const int x = static_cast<int>(fu), y = static_cast<int>(fv);
    const float top = at(x, y) + (at(x + 1, y) - at(x, y)) * au;
    const float bottom = at(x, y + 1) + (at(x + 1, y + 1) - at(x, y + 1)) * au;
    return (top + (bottom - top) * av) / 255.0f;
}
} // namespace

void Raster::FillCoverage(const Pixmap& src, int sx, int sy, int sw, int sh, float x, float y, float w,
                          float h, const Paint& p) {
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return;
    const float X = x * s + tx, Y = y * s + ty, Wd = w * s, Hd = h * s;
    const float ku = sw / Wd, kv = sh / Hd;
    const Box b = Bounds(X, Y, X + Wd, Y + Hd);
    if (b.Empty()) return;
    const Paint paint = p.Transformed(s, tx, ty);
    const bool rowConstant = paint.RowConstant();
    // Texels outside the rectangle count as empty, so the edge fades over half a texel like any other.
    const auto texel = [&](int u, int v) -> float {
        if (u < 0 || v < 0 || u >= sw || v >= sh) return 0.0f;
        return src.At(sx + u, sy + v)[3];
    };
    const bool exact =
        std::abs(ku - 1) < 1e-4f && std::abs(kv - 1) < 1e-4f && X == std::floor(X) && Y == std::floor(Y);
    for (int py = std::max(b.y0, img.RowsBegin()), y1 = std::min(b.y1, img.RowsEnd()); py < y1; ++py) {
        const float fy = (py + 0.5f - Y) * kv - 0.5f;
        const int iv = static_cast<int>(std::floor(fy));
        const float av = fy - iv;
        if (iv < -1 || iv >= sh) continue;
        uint8_t* row = img.At(0, py);
        const float* rc = rowConstant ? paint.At(b.x0 + 0.5f, py + 0.5f) : nullptr;
        for (int px = b.x0; px < b.x1; ++px) {
            float c;
            if (exact) {
                c = texel(px - static_cast<int>(X), py - static_cast<int>(Y));
            } else {
                // At double size (ku = 0.5) and X = 0, pixel 0 has fx = -0.25, so iu = -1 and au =
                // 0.75: three quarters of texel 0 and one quarter of nothing.
                const float fx = (px + 0.5f - X) * ku - 0.5f;
                const int iu = static_cast<int>(std::floor(fx));
                const float au = fx - iu;
                if (iu < -1 || iu >= sw) continue;
                const float top = texel(iu, iv) + (texel(iu + 1, iv) - texel(iu, iv)) * au;
                const float bottom = texel(iu, iv + 1) + (texel(iu + 1, iv + 1) - texel(iu, iv + 1)) * au;
                c = top + (bottom - top) * av;
            }
            if (c <= 0.0f) continue;
            Put(row + px * 4, rc ? rc : paint.At(px + 0.5f, py + 0.5f), c * (1.0f / 255.0f) * opacity);
        }
    }
}

void Raster::DrawImage(const Pixmap& src, float x, float y, float w, float h) {
    if (src.Empty() || w <= 0 || h <= 0) return;
    const float X = x * s + tx, Y = y * s + ty, Wd = w * s, Hd = h * s;
    const Box b = Bounds(X, Y, X + Wd, Y + Hd);
    if (b.Empty()) return;
    const float ku = src.Width() / Wd, kv = src.Height() / Hd;
    const bool straight = src.AlphaMode() == Pixmap::Alpha::Straight;
    const bool exact =
        std::abs(ku - 1) < 1e-4f && std::abs(kv - 1) < 1e-4f && X == std::floor(X) && Y == std::floor(Y);
    for (int py = std::max(b.y0, img.RowsBegin()), y1 = std::min(b.y1, img.RowsEnd()); py < y1; ++py) {
        uint8_t* row = img.At(0, py);
        for (int px = b.x0; px < b.x1; ++px) {
            const float u = (px + 0.5f - X) * ku, v = (py + 0.5f - Y) * kv;
            // Bounds adds a margin, so pixels whose centre misses the image are dropped here. This
            // gives the image a hard edge, unlike the fade in FillCoverage, and keeps the exact
            // read in range.
            if (u < 0 || v < 0 || u >= src.Width() || v >= src.Height()) continue;
            float c[4];
            if (exact) {
                const uint8_t* q = src.At(static_cast<int>(u), static_cast<int>(v));
                for (int k = 0; k < 4; ++k) c[k] = q[k] / 255.0f;
            } else {
                for (int k = 0; k < 4; ++k)
                    c[k] = SampleChannel(src, 0, 0, src.Width(), src.Height(), u, v, k);
            }
            if (c[3] <= 0) continue;
            // Put expects premultiplied colour. The filter ran on straight values, so the colour
            // of clear texels counted too, which is where the colours lent by ToStraight take
            // effect.
            if (straight) c[0] *= c[3], c[1] *= c[3], c[2] *= c[3];
            Put(row + px * 4, c, opacity);
        }
    }
}

} // namespace tp
