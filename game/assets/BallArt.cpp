// The ball, its three fireball looks and the aim dot.
#include "game/assets/Art.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <cmath>
#include <string>

namespace tp {

namespace painters {
namespace {

void Ball(Pixmap& img) {
    // 55 x 55 design units, 10 per world unit: a 4-unit pearl-white body in a cyan glow.
    Raster r = Design(img, 55, 55);
    const float c = 27.5f, body = 20;
    r.FillDisc(c, c, 27.5f,
               Paint::Radial(c, c, 27.5f,
                             {{0.66f, palette::Foam.WithAlpha(0.6f)},
                              {0.8f, Rgba::Hex(0x7FE3FF, 0.3f)},
                              {1, Rgba::Hex(0x7FE3FF, 0)}}));
    r.FillDisc(c, c, body,
               Paint::Radial(c - 5, c - 6, 27,
                             {{0, palette::White}, {0.55f, palette::Foam}, {1, Rgba::Hex(0x9FD9EE)}}));
    r.StrokeRing(c, c, body - 0.8f, 1.6f, palette::White.WithAlpha(0.9f));
    r.SetBlend(Raster::Blend::Atop);
    r.FillEllipse(c - 5, c - 9, 10, 6, palette::White.WithAlpha(0.8f));
    r.SetBlend(Raster::Blend::Normal);
}

struct FlameLook {
    Rgba outer, mid, inner, core;
    float reach; // how far the flames reach beyond the body, design units
    int tongues;
};

// A ring of flame tongues: radius wobbles around the body with a few harmonics.
Path Corona(float c, float base, float reach, int tongues, float phase, uint32_t seed) {
    Scatter sc(seed);
    const float p2 = sc.Range(0, 2 * kPi), p3 = sc.Range(0, 2 * kPi);
    std::vector<Path::Point> pts;
    const int n = 144;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        const float w = 0.5f + 0.5f * std::sin(tongues * a + phase);
        const float v = 0.5f + 0.5f * std::sin((tongues + 3) * a * 1.0f + p2) * std::sin(2 * a + p3);
        const float rr = base + reach * (0.35f + 0.45f * w * w + 0.2f * v);
        pts.push_back({c + rr * std::cos(a), c + rr * std::sin(a)});
    }
    return Path().AddPolygon(pts);
}

void Fireball(Pixmap& img, int level) {
    static const FlameLook looks[3] = {
        {Rgba::Hex(0xFF5A00), Rgba::Hex(0xFF9A1A), Rgba::Hex(0xFFE07A), Rgba::Hex(0xFFF8E6), 9, 7},
        {Rgba::Hex(0xE0102A), Rgba::Hex(0xFF4E1F), Rgba::Hex(0xFFC03A), Rgba::Hex(0xFFF2D2), 12, 9},
        {Rgba::Hex(0x6A2BFF), Rgba::Hex(0x2F9DFF), Rgba::Hex(0x9FF4FF), Rgba::Hex(0xFFFFFF), 15, 11},
    };
    const FlameLook& f = looks[level - 1];
    // 80 x 80 design units (8 world units), the same 4-unit body as the ball.
    Raster r = Design(img, 80, 80);
    const float c = 40, body = 20;
    r.Glow(c, c, 40, f.outer.WithAlpha(0.5f), 1.4f);
    // Each flame layer fades towards its tips, so tongues melt into the glow instead of ending in a cut.
    const auto layer = [&](float base, float reach, int tongues, float phase, uint32_t seed, Rgba color) {
        const float tip = base + reach;
        r.FillPath(Corona(c, base, reach, tongues, phase, seed),
                   Paint::Radial(c, c, tip,
                                 {{base / tip, color},
                                  {(base + reach * 0.55f) / tip, color.WithAlpha(color.a * 0.75f)},
                                  {1, color.WithAlpha(0)}}));
    };
    layer(body - 2, f.reach * 1.15f, f.tongues, 0.0f, level * 7u, f.outer.WithAlpha(0.95f));
    layer(body - 3, f.reach * 0.85f, f.tongues + 1, 1.3f, level * 7u + 1, f.mid);
    layer(body - 4, f.reach * 0.55f, f.tongues + 3, 2.1f, level * 7u + 2, f.inner);
    r.FillDisc(c, c, body - 2,
               Paint::Radial(c - 3, c - 4, body,
                             {{0, palette::White}, {0.55f, f.core}, {1, f.inner.WithAlpha(0.9f)}}));
    r.SetBlend(Raster::Blend::Add);
    r.Glow(c, c, body + 6, f.inner.WithAlpha(0.35f));
    r.SetBlend(Raster::Blend::Normal);
}

// The first game's teaching finger: a hand pointing up, its fingertip at (50, 14) of the 100 x 140 grid,
// in a ring that says it presses there. Dark-edged so it reads over light and deep water alike.
void HintFinger(Pixmap& img) {
    Raster r = Design(img, 100, 140);
    r.StrokeRing(50, 14, 11, 3, palette::White.WithAlpha(0.8f));
    const auto hand = [&](float g, const Paint& p) {
        r.FillRoundBox(40 - g, 12 - g, 20 + 2 * g, 70 + 2 * g, 10 + g, p); // the finger
        r.FillRoundBox(26 - g, 60 - g, 60 + 2 * g, 64 + 2 * g, 20 + g, p); // the palm
        r.FillRoundBox(58 - g, 54 - g, 16 + 2 * g, 30 + 2 * g, 8 + g, p);  // folded fingers
        r.FillRoundBox(70 - g, 60 - g, 16 + 2 * g, 28 + 2 * g, 8 + g, p);
        r.FillRoundBox(16 - g, 70 - g, 22 + 2 * g, 36 + 2 * g, 11 + g, p); // the thumb
    };
    hand(5, palette::Ink.WithAlpha(0.75f));
    hand(0, Paint::Linear(0, 10, 0, 124, {{0, palette::White}, {1, Rgba::Hex(0xD6E6F2)}}));
    r.FillRoundBox(44, 15, 12, 12, 5, Rgba::Hex(0xF4D7DE)); // the nail
    for (float y : {72.0f, 80.0f}) r.StrokeLine(60, y, 84, y, 2.5f, palette::Ink.WithAlpha(0.35f));
}

void AimDot(Pixmap& img) {
    // White so the game's random colours tint it.
    Raster r = Design(img, 16, 16);
    r.FillDisc(
        8, 8, 8,
        Paint::Radial(8, 8, 8, {{0.45f, palette::White.WithAlpha(0.55f)}, {1, palette::White.WithAlpha(0)}}));
    r.FillDisc(8, 8, 4.4f, palette::White);
}

} // namespace

void AddBall(std::vector<ArtSprite>& out) {
    out.push_back({"ball", 5.5f, 5.5f, ArtUnits::World, 1, Ball});
    for (int level = 1; level <= 3; ++level)
        out.push_back({"fireball_" + std::to_string(level), 8, 8, ArtUnits::World, 1,
                       [level](Pixmap& img) { Fireball(img, level); }});
    out.push_back({"aim_dot", 1.6f, 1.6f, ArtUnits::World, 1, AimDot});
    out.push_back({"hint_finger", 10, 14, ArtUnits::World, 1, HintFinger});
}

} // namespace painters

} // namespace tp
