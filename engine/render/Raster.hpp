// Raster: a small anti-aliased coverage rasteriser that paints art into an Pixmap.
//
//     Pixmap img(256, 256);
//     Raster r(img);
//     r.SetTransform(256 / 100.0f);            // draw in a 100 x 100 design space
//     r.FillDisc(50, 50, 40, Paint::Radial(40, 35, 45, {{0, Rgba::Hex(0x9fe8ff)}, {1,
//     Rgba::Hex(0x2a7fd4)}})); r.StrokeRing(50, 50, 40, 2, Rgba{1, 1, 1, 0.6f}); img.ToStraight(); // ready
//     for an SDL texture with SDL_BLENDMODE_BLEND
//
// Coverage is exact or analytic, never sampled: discs, rings, rounded boxes, capsules and glows from their
// signed distance (a one-pixel ramp at the edge), paths from the signed area each edge sweeps through a
// pixel (the method of font rasterisers), so edges carry partial alpha and no shape is jagged.
//
// Coordinates are the painter's own design units, mapped to pixels by p * scale + offset (SetTransform);
// pixel (i, j) covers [i, i+1) x [j, j+1). The target must be premultiplied (every Pixmap starts so).
// Blend modes: Normal (source over), Add (light, clamped), Atop (only where the target already has
// alpha: highlights clipped to the shape below), Erase (cuts the shape's coverage out of the target).
#pragma once
#include "engine/render/Paint.hpp"
#include "engine/render/Path.hpp"
#include "engine/render/Pixmap.hpp"

#include <vector>

namespace tp {

class Raster {
  public:
    enum class Blend { Normal, Add, Atop, Erase };

    explicit Raster(Pixmap& target) : img(target) {}

    /// Design units to pixels: pixel = design * scale + (ox, oy).
    void SetTransform(float scale, float ox = 0, float oy = 0) { s = scale, tx = ox, ty = oy; }
    float Scale() const { return s; }
    float OffsetX() const { return tx; }
    float OffsetY() const { return ty; }
    void SetBlend(Blend b) { blend = b; }
    /// Multiplies the alpha of everything drawn next (0..1).
    void SetOpacity(float o) { opacity = o; }
    Pixmap& Target() { return img; }

    /// Covers the whole image with the paint.
    void Fill(const Paint& paint);
    void FillRect(float x, float y, float w, float h, const Paint& paint);
    void FillDisc(float cx, float cy, float r, const Paint& paint);
    void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
    /// A ring centred on radius r, `width` across.
    void StrokeRing(float cx, float cy, float r, float width, const Paint& paint);
    /// Box at (x, y) of w x h with corner radius `radius`.
    void FillRoundBox(float x, float y, float w, float h, float radius, const Paint& paint);
    /// The box's outline, `width` wide, lying inside the box.
    void StrokeRoundBox(float x, float y, float w, float h, float radius, float width, const Paint& paint);
    /// Segment from (x0, y0) to (x1, y1) with round ends, `width` across.
    void StrokeLine(float x0, float y0, float x1, float y1, float width, const Paint& paint);
    /// Soft light: alpha falls from the colour's alpha at the centre to 0 at radius r, with exponent
    /// `falloff` (2 looks like a glow, 1 like a cone).
    void Glow(float cx, float cy, float r, Rgba color, float falloff = 2.0f);
    /// Fills the path by the non-zero rule.
    void FillPath(const Path& path, const Paint& paint);
    /// Strokes every subpath of the path with round joins and ends.
    void StrokePath(const Path& path, float width, const Paint& paint);
    /// Uses the alpha of src's pixel rectangle (sx, sy, sw, sh) as coverage, stretched bilinearly over the
    /// design rectangle (x, y, w, h). Glyph atlases are drawn this way.
    void FillCoverage(const Pixmap& src, int sx, int sy, int sw, int sh, float x, float y, float w, float h,
                      const Paint& paint);
    /// Draws another image (a layer) over this one, stretched bilinearly over the design rectangle, with the
    /// current blend mode and opacity. Straight or premultiplied sources both work.
    void DrawImage(const Pixmap& src, float x, float y, float w, float h);

  private:
    struct Box {
        int x0, y0, x1, y1; // pixel range [x0, x1) x [y0, y1)
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };
    Box Bounds(float minx, float miny, float maxx, float maxy) const;
    // Pixels [a, b) of a row that the shape covers fully (a >= b: none).
    struct Span {
        int a, b;
    };
    static Span NoSpan(float) { return {0, 0}; }
    static Span InnerSpan(float centre, float halfSquared);
    // Shades the box: coverage(px, py) per pixel, except inside inner(py), where coverage is 1.
    template <class Cov, class Inner = Span (*)(float)>
    void Shade(const Box& b, const Paint& paint, Cov coverage, Inner inner = &Raster::NoSpan);
    void Put(uint8_t* d, const float* src, float k) const;
    // Fully covered run of one row: a fast store where the paint and blend allow it.
    void FillRun(uint8_t* row, int a, int b, float py, const Paint& paint, const float* rowColor) const;
    // Coverage mask over a pixel box, then composited.
    void CompositeMask(const Box& b, const std::vector<float>& mask, const Paint& paint);

    Pixmap& img;
    float s = 1, tx = 0, ty = 0;
    float opacity = 1;
    Blend blend = Blend::Normal;
};

} // namespace tp
