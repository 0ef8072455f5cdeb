// Bubbles: glowing orbs tinted by number, the frosted ice bubble and the chain lock with its lose look.
#include "game/assets/Art.hpp"
#include "game/assets/GameFonts.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tp {

namespace painters {
namespace {

constexpr float kSprite = 11.0f;        // world units across, glow included
constexpr float kC = 55, kBody = 47.5f; // design space 110 x 110: 10 units per world unit

void Halo(Raster& r, Rgba glow) {
    // Only the band outside the body is ever seen: paint a ring, not a disc.
    r.StrokeRing(
        kC, kC, (kBody - 2 + 55) / 2, 55 - (kBody - 2),
        Paint::Radial(
            kC, kC, 55,
            {{0.80f, glow.WithAlpha(0.55f)}, {0.87f, glow.WithAlpha(0.32f)}, {1.0f, glow.WithAlpha(0)}}));
}

// A faint shadow just below the body: on bright water, where the halo cannot show, it still lifts the
// bubble off the background.
void Shadow(Raster& r) {
    r.FillDisc(kC, kC + 2.2f, kBody + 0.6f, palette::Abyss.WithAlpha(0.3f));
}

void Gloss(Raster& r) {
    // Highlights stay inside the body (Atop), as light on a curved skin would.
    r.SetBlend(Raster::Blend::Atop);
    r.FillEllipse(43, 30, 25, 14,
                  Paint::Linear(43, 16, 43, 44,
                                {{0, palette::White.WithAlpha(0.62f)}, {1, palette::White.WithAlpha(0)}}));
    r.FillEllipse(70, 88, 16, 6,
                  Paint::Linear(70, 94, 70, 82,
                                {{0, palette::White.WithAlpha(0.22f)}, {1, palette::White.WithAlpha(0)}}));
    r.SetBlend(Raster::Blend::Normal);
}

void NumberedBubble(Pixmap& img, int n) {
    const palette::BubbleTint t = palette::Bubbles[n - 1];
    Raster r = Design(img, 110, 110);
    Halo(r, t.rim);
    Shadow(r);
    r.FillDisc(
        kC, kC, kBody,
        Paint::Radial(
            kC, kC + 4, kBody + 3,
            {{0, t.core}, {0.55f, t.core.Mix(t.rim, 0.12f)}, {0.86f, t.rim.Mix(t.core, 0.35f)}, {1, t.rim}}));
    r.StrokeRing(kC, kC, kBody - 1.4f, 2.6f, t.rim.Shade(0.45f).WithAlpha(0.9f));
    Gloss(r);
    // A crisp white numeral on a soft rim of the core's own deep tone.
    const Font& f = *GameFonts::Display();
    const std::string text = std::to_string(n);
    const float size = 62;
    const float base = kC + f.DigitHeight(size) / 2;
    RimmedText(r, f, text, size, kC, base, palette::White, t.core.Shade(-0.45f).WithAlpha(0.35f), 2.0f, 4,
               1.2f);
}

void IceBubble(Pixmap& img) {
    Raster r = Design(img, 110, 110);
    Halo(r, palette::IceRim);
    Shadow(r);
    r.FillDisc(kC, kC, kBody,
               Paint::Radial(kC, kC + 3, kBody + 2,
                             {{0, palette::IceCore.Shade(0.25f)},
                              {0.6f, palette::IceCore},
                              {0.9f, palette::IceDeep.Mix(palette::IceRim, 0.4f)},
                              {1, palette::IceRim}}));
    // Frost: scattered pale flecks, clipped to the body.
    r.SetBlend(Raster::Blend::Atop);
    Scatter sc(10);
    for (int i = 0; i < 70; ++i) {
        const float a = sc.Range(0, 2 * kPi), d = std::sqrt(sc.Range(0, 1)) * kBody;
        r.FillDisc(kC + d * std::cos(a), kC + d * std::sin(a), sc.Range(0.8f, 2.6f),
                   palette::White.WithAlpha(sc.Range(0.15f, 0.45f)));
    }
    r.SetBlend(Raster::Blend::Normal);
    // A six-armed crystal in the middle.
    const Rgba line = palette::White.WithAlpha(0.9f);
    for (int k = 0; k < 6; ++k) {
        const float a = kPi / 6 + kPi * k / 3, c = std::cos(a), s = std::sin(a);
        r.StrokeLine(kC, kC, kC + 26 * c, kC + 26 * s, 3.4f, line);
        for (float at : {12.0f, 19.0f}) {
            const float bx = kC + at * c, by = kC + at * s, len = at == 12 ? 7.0f : 5.0f;
            for (float side : {-1.0f, 1.0f}) {
                const float b = a + side * kPi / 4;
                r.StrokeLine(bx, by, bx + len * std::cos(b), by + len * std::sin(b), 2.4f, line);
            }
        }
    }
    r.FillDisc(kC, kC, 4.2f, palette::White);
    r.StrokeRing(kC, kC, kBody - 1.2f, 2.4f, palette::White.WithAlpha(0.85f));
    Gloss(r);
}

// One chain link: an oval ring seen face-on, centred at (x, y), long axis along angle a.
Path LinkOval(float x, float y, float a, float len, float wid) {
    std::vector<Path::Point> pts;
    const float c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < 28; ++i) {
        const float t = 2 * kPi * i / 28;
        const float u = len / 2 * std::cos(t), v = wid / 2 * std::sin(t);
        pts.push_back({x + u * c - v * s, y + u * s + v * c});
    }
    return Path().AddPolygon(pts);
}

void Lock(Pixmap& img, Rgba metal, Rgba dark) {
    Raster r = Design(img, 110, 110);
    // A closed chain around the bubble: face-on oval links joined by edge-on links, outlined in a dark
    // shade of the metal so it reads on any bubble colour.
    const int links = 22;
    const float R = 48;
    const auto at = [&](int i, float& x, float& y, float& tang) {
        const float a = 2 * kPi * i / links - kPi / 2;
        x = kC + R * std::cos(a), y = kC + R * std::sin(a), tang = a + kPi / 2;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i < links; i += 2) { // edge-on links first, under the face-on ones
            float x, y, t;
            at(i, x, y, t);
            const float c = std::cos(t), s = std::sin(t);
            if (pass == 0)
                r.StrokeLine(x - 7 * c, y - 7 * s, x + 7 * c, y + 7 * s, 6.6f, dark);
            else
                r.StrokeLine(x - 6.2f * c, y - 6.2f * s, x + 6.2f * c, y + 6.2f * s, 3.6f,
                             metal.Shade(0.12f));
        }
        for (int i = 0; i < links; i += 2) {
            float x, y, t;
            at(i, x, y, t);
            const Path link = LinkOval(x, y, t, 14, 9);
            if (pass == 0) {
                r.StrokePath(link, 6.2f, dark);
            } else {
                r.StrokePath(link, 3.4f, metal);
                r.StrokePath(LinkOval(x - 0.5f, y - 0.7f, t, 12.5f, 7.5f), 1.0f,
                             palette::White.WithAlpha(0.55f));
            }
        }
    }
    // A padlock hanging at the bottom of the ring, inside the sprite.
    const float px = kC, py = kC + R - 4;
    r.StrokeRing(px, py - 5, 5.5f, 5.2f, dark);
    r.StrokeRing(px, py - 5, 5.5f, 2.8f, metal.Shade(0.1f));
    r.FillRoundBox(px - 10, py - 2, 20, 15, 4, dark);
    r.FillRoundBox(px - 8.5f, py - 0.5f, 17, 12, 3,
                   Paint::Linear(0, py, 0, py + 12, {{0, metal.Shade(0.35f)}, {1, metal}}));
    r.FillDisc(px, py + 4, 2, dark);
    r.StrokeLine(px, py + 4.5f, px, py + 8.5f, 1.6f, dark);
}

} // namespace

void AddBubbles(std::vector<ArtSprite>& out) {
    for (int n = 1; n <= 9; ++n)
        out.push_back({"bubble_" + std::to_string(n), kSprite, kSprite, ArtUnits::World, 1,
                       [n](Pixmap& img) { NumberedBubble(img, n); }});
    out.push_back({"bubble_ice", kSprite, kSprite, ArtUnits::World, 1, IceBubble});
    out.push_back({"lock", kSprite, kSprite, ArtUnits::World, 1,
                   [](Pixmap& img) { Lock(img, palette::Steel, palette::SteelDark); }});
    out.push_back({"lock_lose", kSprite, kSprite, ArtUnits::World, 1,
                   [](Pixmap& img) { Lock(img, palette::Danger, palette::DangerDark); }});
}

} // namespace painters

} // namespace tp
