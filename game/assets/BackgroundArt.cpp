// Twelve seascapes behind the play field, one palette each: water gradient, light from the surface, rays,
// far silhouettes, kelp or coral, two sand dunes and drifting specks. Cheap by construction: a handful
// of large smooth shapes, painted at half resolution (detail 0.5).
#include "game/assets/Art.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <cmath>
#include <string>

namespace tp {

namespace painters {
namespace {

constexpr float kW = 80, kH = 142.2f; // world units, the rink's size

enum class Flora { None, Kelp, Coral, Roots, Ice, Vents };

struct Seascape {
    const char* title;
    uint32_t top, mid, bottom; // water, surface to floor
    uint32_t light;            // light from the surface (or from below, for the vents)
    float rays;                // ray strength 0..1
    uint32_t far;              // distant silhouettes
    uint32_t flora;            // near growth
    Flora kind;
    uint32_t sand, sandShadow;
    uint32_t speck; // drifting particles
    bool moon;      // a moon disc seen through the surface
};

// The palettes are listed in docs/art.md.
constexpr Seascape kSeas[12] = {
    {"Shallows", 0x5FD2E6, 0x1C98BC, 0x0D557E, 0xFFFFFF, 0.9f, 0x0F5B80, 0x0C4A6A, Flora::Coral, 0xE9C990,
     0xB98A57, 0xE8FBFF, false},
    {"Lagoon", 0x6BDCC4, 0x1E9E93, 0x0C565E, 0xF4FFE8, 0.8f, 0x0E5A5C, 0x0A4448, Flora::Kelp, 0xDCC58F,
     0xA98B5A, 0xEFFFF6, false},
    {"Coral Reef", 0x7CCBE4, 0x3A86BE, 0x27468A, 0xFFF2E0, 0.7f, 0x35508E, 0xC25A7E, Flora::Coral, 0xF0C9A0,
     0xB98664, 0xFFE6F0, false},
    {"Kelp Forest", 0x86C29C, 0x3A8266, 0x143F39, 0xF6FFD8, 0.85f, 0x1F5A48, 0x1C5232, Flora::Kelp, 0xC8B27A,
     0x8C7648, 0xF2FFD8, false},
    {"Twilight", 0x8479CF, 0x474695, 0x1C225C, 0xFFE3F6, 0.55f, 0x2F2C72, 0x2A2466, Flora::Coral, 0xB9A6C9,
     0x7E6D94, 0xFFE3F6, false},
    {"Deep Blue", 0x2C78BC, 0x144883, 0x091D46, 0xCFE8FF, 0.6f, 0x0D2A5A, 0x08183A, Flora::Kelp, 0x8FA0B8,
     0x5D6D86, 0xCFE8FF, false},
    {"Sunset Bay", 0xF2A47F, 0xC86F78, 0x533A74, 0xFFF0C8, 0.8f, 0x6A3D6E, 0x4A2A55, Flora::Coral, 0xF2C48E,
     0xB4845A, 0xFFF0C8, false},
    {"Arctic", 0xB6E8F6, 0x62B4D6, 0x245F8E, 0xFFFFFF, 0.7f, 0xD6F2FA, 0x9FD4E8, Flora::Ice, 0xDCEFF5,
     0x9CC0CE, 0xFFFFFF, false},
    {"Abyss", 0x113759, 0x0A2040, 0x040B1C, 0x7FFFE8, 0.25f, 0x061428, 0x02060F, Flora::Kelp, 0x2A3A4A,
     0x16212C, 0x7FFFE8, false},
    {"Mangrove", 0xC2D488, 0x689456, 0x2A462E, 0xFFF6C0, 0.85f, 0x3C5A32, 0x2A3A1E, Flora::Roots, 0xB8A070,
     0x7E6A46, 0xFFF6C0, false},
    {"Moon Tide", 0x98B2D4, 0x4B6596, 0x182544, 0xF2F6FF, 0.5f, 0x22325A, 0x141E38, Flora::Kelp, 0xA8B0C4,
     0x6E7690, 0xF2F6FF, true},
    {"Volcanic Vent", 0x664658, 0x382234, 0x160B13, 0xFFB070, 0.3f, 0x24121C, 0x0E0609, Flora::Vents,
     0x3A2A2A, 0x1E1414, 0xFFB070, false},
};

// A band from the left edge to the right whose top follows a sum of waves, filled down to y = kH.
Path Ridge(float base, float amp, float f1, float f2, float phase) {
    Path p;
    p.MoveTo(-1, kH + 1);
    for (int i = 0; i <= 40; ++i) {
        const float x = -1 + (kW + 2) * i / 40.0f;
        const float y =
            base - amp * (0.6f * std::sin(x * f1 + phase) + 0.4f * std::sin(x * f2 + phase * 1.7f + 1));
        p.LineTo(x, y);
    }
    p.LineTo(kW + 1, kH + 1);
    return p.Close();
}

// Growth is gathered into one path per stroke width: one coverage pass, and overlapping strands of a
// translucent silhouette do not darken where they cross.
void Kelp(Raster& r, Scatter& sc, Rgba color, int count) {
    Path stems, leaves;
    for (int i = 0; i < count; ++i) {
        const float x = sc.Range(2, kW - 2), h = sc.Range(30, 62), sway = sc.Range(2, 5), ph = sc.Range(0, 6);
        stems.MoveTo(x, kH - 8);
        for (int k = 1; k <= 12; ++k) {
            const float t = k / 12.0f;
            stems.LineTo(x + sway * std::sin(t * 5 + ph) * t, kH - 8 - h * t);
        }
        // Leaves: small ovals along the stem.
        for (int k = 2; k < 12; k += 2) {
            const float t = k / 12.0f;
            const float lx = x + sway * std::sin(t * 5 + ph) * t, ly = kH - 8 - h * t;
            leaves.AddEllipse(lx + (k % 4 == 0 ? 1.6f : -1.6f), ly, 2.0f, 0.9f);
        }
    }
    r.StrokePath(stems, 1.4f, color);
    r.FillPath(leaves, color);
}

void Coral(Raster& r, Scatter& sc, Rgba color, int count) {
    Path trunks, branches;
    for (int i = 0; i < count; ++i) {
        const float x = sc.Range(4, kW - 4), base = kH - sc.Range(9, 14), h = sc.Range(10, 20);
        // A branching fan: a trunk and a few forks ending in round tips.
        trunks.MoveTo(x, base).LineTo(x, base - h * 0.5f);
        for (int b = -2; b <= 2; ++b) {
            const float a = -kPi / 2 + b * 0.38f + sc.Range(-0.1f, 0.1f);
            const float len = h * sc.Range(0.45f, 0.6f);
            const float bx = x + len * std::cos(a), by = base - h * 0.5f + len * std::sin(a);
            branches.MoveTo(x, base - h * 0.5f).QuadTo(x + len * 0.3f * std::cos(a), by + len * 0.3f, bx, by);
            trunks.MoveTo(bx, by).LineTo(bx, by); // a dot: the tip
        }
    }
    r.StrokePath(branches, 1.3f, color);
    r.StrokePath(trunks, 1.9f, color);
}

void Roots(Raster& r, Scatter& sc, Rgba color) {
    // Prop roots arching down from the surface into the sand.
    Path thick, thin;
    for (int i = 0; i < 9; ++i) {
        const float x0 = sc.Range(-6, kW + 6), dir = sc.Range(0, 1) < 0.5f ? -1.0f : 1.0f;
        const float x1 = x0 + dir * sc.Range(12, 30), bulge = sc.Range(8, 18);
        Path& p = i % 3 == 0 ? thick : thin;
        p.MoveTo(x0, -1).CubicTo(x0 + dir * bulge, kH * 0.35f, x1 - dir * 2, kH * 0.6f, x1, kH - 9);
    }
    r.StrokePath(thin, 1.2f, color);
    r.StrokePath(thick, 2.2f, color);
}

void Ice(Raster& r, Scatter& sc, Rgba color) {
    // Icebergs hanging from the surface, pale and translucent.
    for (int i = 0; i < 4; ++i) {
        const float x = sc.Range(-5, kW + 5), w = sc.Range(14, 26), d = sc.Range(18, 36);
        r.FillPath(Path().AddPolygon({{x - w, -1},
                                      {x + w, -1},
                                      {x + w * 0.6f, d * 0.6f},
                                      {x + w * 0.1f, d},
                                      {x - w * 0.5f, d * 0.7f}}),
                   color.WithAlpha(0.35f));
    }
}

void Vents(Raster& r, Scatter& sc, Rgba rock, Rgba glow) {
    for (int i = 0; i < 3; ++i) {
        const float x = sc.Range(8, kW - 8), h = sc.Range(14, 26), w = sc.Range(4, 7);
        r.FillPath(
            Path().AddPolygon(
                {{x - w, kH - 8}, {x - w * 0.35f, kH - 8 - h}, {x + w * 0.35f, kH - 8 - h}, {x + w, kH - 8}}),
            rock);
        r.SetBlend(Raster::Blend::Add);
        r.Glow(x, kH - 8 - h, 10, glow.WithAlpha(0.35f));
        r.SetBlend(Raster::Blend::Normal);
    }
}

void PaintSea(Pixmap& img, const Seascape& s, uint32_t seed) {
    Raster r = Design(img, kW, kH);
    const Rgba top = Rgba::Hex(s.top), mid = Rgba::Hex(s.mid), bottom = Rgba::Hex(s.bottom),
               light = Rgba::Hex(s.light);
    r.Fill(Paint::Linear(0, 0, 0, kH, {{0, top}, {0.45f, mid}, {1, bottom}}));
    Scatter sc(seed);
    const bool fromBelow = s.kind == Flora::Vents;
    // Light through the surface (or the glow of the vents).
    r.SetBlend(Raster::Blend::Add);
    // A band of light under the surface (cheap: one colour per row) and a brighter pool where the sun is.
    if (!fromBelow) {
        r.FillRect(0, 0, kW, 40,
                   Paint::Linear(0, 0, 0, 40, {{0, light.WithAlpha(0.12f)}, {1, light.WithAlpha(0)}}));
        r.Glow(kW * 0.6f, -4, 34, light.WithAlpha(0.2f));
    } else {
        r.FillRect(0, kH - 60, kW, 60,
                   Paint::Linear(0, kH, 0, kH - 60, {{0, light.WithAlpha(0.2f)}, {1, light.WithAlpha(0)}}));
    }
    if (s.moon) {
        r.Glow(kW * 0.72f, 10, 16, light.WithAlpha(0.14f));
        r.FillDisc(kW * 0.72f, 10, 5, light.WithAlpha(0.16f));
    }
    // Rays: wedges fanning out from a point above the water, fading with depth.
    if (s.rays > 0) {
        const float ox = kW * 0.6f, oy = -30;
        // One path per layer, one coverage pass each: a wide faint halo and the ray's core, so the edges
        // fall off softly instead of ending in a line.
        Path halo, core;
        for (int i = 0; i < 6; ++i) {
            const float a = kPi / 2 + sc.Range(-0.5f, 0.5f), half = sc.Range(0.025f, 0.06f);
            const float len = sc.Range(170, 190); // past the fade, so no ray ends in a visible cut
            const auto wedge = [&](Path& p, float w) {
                p.AddPolygon({{ox, oy},
                              {ox + len * std::cos(a - w), oy + len * std::sin(a - w)},
                              {ox + len * std::cos(a + w), oy + len * std::sin(a + w)}});
            };
            wedge(halo, half * 2.2f);
            wedge(core, half);
        }
        const float k = 0.13f * s.rays;
        r.FillPath(halo,
                   Paint::Linear(0, 0, 0, 105, {{0, light.WithAlpha(k * 0.45f)}, {1, light.WithAlpha(0)}}));
        r.FillPath(core,
                   Paint::Linear(0, 0, 0, 105, {{0, light.WithAlpha(k * 0.75f)}, {1, light.WithAlpha(0)}}));
    }
    r.SetBlend(Raster::Blend::Normal);
    // Far silhouettes, lost in the water's colour.
    const Rgba far = Rgba::Hex(s.far);
    r.FillPath(Ridge(kH - 26, 7, 0.11f, 0.27f, sc.Range(0, 6)), far.WithAlpha(0.55f));
    const Rgba flora = Rgba::Hex(s.flora);
    switch (s.kind) {
    case Flora::Kelp:
        Kelp(r, sc, flora.WithAlpha(0.8f), 7);
        break;
    case Flora::Coral:
        Coral(r, sc, flora.WithAlpha(0.85f), 5);
        break;
    case Flora::Roots:
        Roots(r, sc, flora.WithAlpha(0.8f));
        break;
    case Flora::Ice:
        Ice(r, sc, flora);
        break;
    case Flora::Vents:
        Vents(r, sc, flora, light);
        break;
    case Flora::None:
        break;
    }
    // Sand: a darker dune behind, a lit one in front.
    const Rgba sand = Rgba::Hex(s.sand), shadow = Rgba::Hex(s.sandShadow);
    r.FillPath(
        Ridge(kH - 13, 2.5f, 0.09f, 0.21f, sc.Range(0, 6)),
        Paint::Linear(0, kH - 16, 0, kH, {{0, shadow.Mix(bottom, 0.35f)}, {1, shadow.Mix(bottom, 0.6f)}}));
    r.FillPath(Ridge(kH - 7, 2, 0.13f, 0.31f, sc.Range(0, 6)),
               Paint::Linear(0, kH - 9, 0, kH, {{0, sand.Mix(bottom, 0.2f)}, {1, shadow.Mix(bottom, 0.3f)}}));
    // Drifting specks and a few small bubbles.
    r.SetBlend(Raster::Blend::Add);
    const Rgba speck = Rgba::Hex(s.speck);
    const int specks = s.kind == Flora::Vents || s.speck == 0x7FFFE8 ? 46 : 28;
    for (int i = 0; i < specks; ++i)
        r.Glow(sc.Range(0, kW), sc.Range(4, kH - 12), sc.Range(0.5f, 1.4f),
               speck.WithAlpha(sc.Range(0.2f, 0.55f)));
    r.SetBlend(Raster::Blend::Normal);
    for (int i = 0; i < 7; ++i)
        r.StrokeRing(sc.Range(3, kW - 3), sc.Range(10, kH - 20), sc.Range(0.5f, 1.1f), 0.22f,
                     palette::Foam.WithAlpha(0.35f));
}

} // namespace

void AddBackgrounds(std::vector<ArtSprite>& out) {
    for (int i = 0; i < 12; ++i)
        out.push_back({"background_" + std::to_string(i + 1), kW, kH, ArtUnits::World, 0.3f,
                       [i](Pixmap& img) { PaintSea(img, kSeas[i], 101u + i * 17u); }});
}

} // namespace painters

} // namespace tp
