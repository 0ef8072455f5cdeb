// Things found in the water: the shell, the pearl, the anchor and its marker, the "+1" popup, the stars.
#include "engine/render/Svg.hpp"
#include "game/assets/Art.hpp"
#include "game/assets/EmbeddedAssets.hpp"
#include "game/assets/GameFonts.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <cmath>
#include <string_view>

namespace tp {

namespace painters {
namespace {

void Shell(Pixmap& img) {
    const auto svg = EmbeddedAsset("svg/shell.svg");
    const Pixmap drawn = Svg::Rasterise(
        std::string_view(reinterpret_cast<const char*>(svg.data()), svg.size()), img.Width(), img.Height());
    Raster r(img);
    if (!drawn.Empty())
        r.DrawImage(drawn, 0, 0, static_cast<float>(img.Width()), static_cast<float>(img.Height()));
}

void Pearl(Pixmap& img) {
    // A pearl in its open shell, with a glint: a lone white sphere would read as the ball.
    Raster r = Design(img, 40, 40);
    Path cup;
    cup.ArcTo(20, 21, 18, 0, kPi).Close();
    r.FillPath(cup, Paint::Linear(0, 21, 0, 39, {{0, Rgba::Hex(0xE7B9D6)}, {1, Rgba::Hex(0x9B6FB8)}}));
    for (float a : {0.2f, 0.4f, 0.6f, 0.8f})
        r.StrokeLine(20, 21, 20 + 17 * std::cos(a * kPi), 21 + 17 * std::sin(a * kPi), 1.4f,
                     Rgba::Hex(0x6E4A8C, 0.55f));
    r.StrokeLine(2, 21, 38, 21, 2.2f, Rgba::Hex(0x6E4A8C, 0.8f));
    r.FillDisc(20, 17, 11.5f,
               Paint::Radial(17, 13, 15,
                             {{0, palette::White},
                              {0.5f, palette::Pearl},
                              {0.85f, palette::PearlShade},
                              {1, Rgba::Hex(0xA99BC0)}}));
    // Iridescence: a faint pink and a faint blue sheen on opposite sides.
    r.SetBlend(Raster::Blend::Atop);
    r.FillDisc(25, 22, 8,
               Paint::Radial(25, 22, 8, {{0, Rgba::Hex(0xFFB8D8, 0.5f)}, {1, Rgba::Hex(0xFFB8D8, 0)}}));
    r.FillDisc(13, 19, 7,
               Paint::Radial(13, 19, 7, {{0, Rgba::Hex(0xA8E6FF, 0.45f)}, {1, Rgba::Hex(0xA8E6FF, 0)}}));
    r.FillEllipse(16, 11, 4.5f, 2.8f, palette::White.WithAlpha(0.95f));
    r.SetBlend(Raster::Blend::Normal);
    // The glint, a four-pointed star at the upper right.
    r.FillPath(Path().AddPolygon({{34, 1},
                                  {35.3f, 5.7f},
                                  {40, 7},
                                  {35.3f, 8.3f},
                                  {34, 13},
                                  {32.7f, 8.3f},
                                  {28, 7},
                                  {32.7f, 5.7f}}),
               palette::White);
}

void AnchorShape(Raster& r, float grow, const Paint& p) {
    const float g = grow;
    r.StrokeRing(40, 11, 7, 5 + g, p);
    r.FillRoundBox(20 - g / 2, 23 - g / 2, 40 + g, 8 + g, 4 + g / 2, p);
    r.FillRoundBox(36 - g / 2, 16 - g / 2, 8 + g, 70 + g, 4 + g / 2, p);
    Path arms;
    arms.ArcTo(40, 56, 30, kPi * 0.08f, kPi * 0.92f);
    r.StrokePath(arms, 8 + g, p);
    // Flukes: arrow heads at both arm tips, pointing up and out.
    for (float side : {-1.0f, 1.0f}) {
        const float tx = 40 + side * 30 * std::cos(kPi * 0.08f), ty = 56 + 30 * std::sin(kPi * 0.08f);
        Path fluke;
        fluke.AddPolygon({{tx + side * (1 + g), ty - 14 - g},
                          {tx + side * (9 + g), ty + 4 + g / 2},
                          {tx - side * (8 + g), ty + 3 + g / 2}});
        r.FillPath(fluke, p);
    }
    r.FillDisc(40, 86, 6 + g / 2, p);
}

void Anchor(Pixmap& img) {
    // 80 x 100 design units (8 x 10 world units).
    Raster r = Design(img, 80, 100);
    AnchorShape(r, 3.2f, palette::BronzeDark);
    AnchorShape(
        r, 0,
        Paint::Radial(
            30, 30, 80,
            {{0, palette::BronzeLight}, {0.45f, palette::Bronze}, {1, palette::BronzeDark.Shade(0.2f)}}));
    r.StrokeLine(39, 20, 39, 80, 2, palette::BronzeLight.WithAlpha(0.55f));
}

void AnchorMarker(Pixmap& img) {
    // A soft target with a downward chevron: "drop it here".
    Raster r = Design(img, 90, 90);
    const Rgba gold = palette::Gold;
    r.Glow(45, 45, 45, gold.WithAlpha(0.35f));
    for (int i = 0; i < 12; ++i) {
        const float a0 = 2 * kPi * i / 12, a1 = a0 + 2 * kPi / 24;
        Path dash;
        dash.ArcTo(45, 45, 36, a0, a1);
        r.StrokePath(dash, 4.5f, gold.WithAlpha(0.95f));
    }
    r.FillDisc(45, 45, 27, gold.WithAlpha(0.18f));
    Path chevron;
    chevron.MoveTo(30, 38).LineTo(45, 53).LineTo(60, 38);
    r.StrokePath(chevron, 8, palette::BronzeDark.WithAlpha(0.6f));
    r.StrokePath(chevron, 5.5f, palette::White);
}

void PlusOne(Pixmap& img) {
    Raster r = Design(img, 80, 50);
    const Font& f = *GameFonts::Display();
    const float size = 40, base = 25 + f.DigitHeight(size) / 2;
    r.FillEllipse(
        40, 25, 40, 25,
        Paint::Radial(40, 25, 40, 25, {{0, palette::Gold.WithAlpha(0.4f)}, {1, palette::Gold.WithAlpha(0)}}));
    RimmedText(r, f, "+1", size, 40, base,
               Paint::Linear(0, base - 30, 0, base, {{0, palette::White}, {1, palette::Gold}}),
               palette::GoldDeep.Shade(-0.4f).WithAlpha(0.5f), 2.6f, 12, 1);
}

void Star(Pixmap& img, bool lit) {
    Raster r = Design(img, 140, 140);
    Path star;
    star.AddStar(70, 74, 60, 27, 5, -kPi / 2);
    if (lit) {
        r.Glow(70, 72, 70, palette::Gold.WithAlpha(0.5f));
        Path edge;
        edge.AddStar(70, 74, 66, 31, 5, -kPi / 2);
        r.FillPath(edge, palette::GoldDeep.Shade(-0.3f));
        r.FillPath(star,
                   Paint::Radial(60, 50, 80,
                                 {{0, Rgba::Hex(0xFFF6C8)}, {0.45f, palette::Gold}, {1, palette::GoldDeep}}));
        r.SetBlend(Raster::Blend::Atop);
        r.FillEllipse(58, 48, 22, 12, palette::White.WithAlpha(0.45f));
        r.SetBlend(Raster::Blend::Normal);
    } else {
        Path edge;
        edge.AddStar(70, 74, 66, 31, 5, -kPi / 2);
        r.FillPath(edge, Rgba::Hex(0x6F8AA6, 0.9f));
        r.FillPath(star, Paint::Radial(70, 60, 70, {{0, Rgba::Hex(0x2C4A6B)}, {1, Rgba::Hex(0x1A2F47)}}));
    }
}

} // namespace

void AddPickups(std::vector<ArtSprite>& out) {
    out.push_back({"shell", 4.5f, 4.5f, ArtUnits::World, 1, Shell});
    out.push_back({"pearl", 4, 4, ArtUnits::World, 1, Pearl});
    out.push_back({"anchor", 8, 10, ArtUnits::World, 1, Anchor});
    out.push_back({"anchor_marker", 9, 9, ArtUnits::World, 1, AnchorMarker});
    out.push_back({"plus1", 8, 5, ArtUnits::World, 1, PlusOne});
    out.push_back({"star_lit", 140, 140, ArtUnits::Reference, 1, [](Pixmap& img) { Star(img, true); }});
    out.push_back({"star_unlit", 140, 140, ArtUnits::Reference, 1, [](Pixmap& img) { Star(img, false); }});
}

} // namespace painters

} // namespace tp
