// Prices, prizes and progress: the pictures of numbers the menus show, the prize draw's pictures, the
// gallery's cover and mark, and fill bars for the bonus countdown.
#include "game/assets/Art.hpp"
#include "game/assets/GameFonts.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <cmath>
#include <string>

namespace tp {

namespace painters {
namespace {

// Text with a soft dark rim, centred on (cx, cy) by its digit height.
void Label(Raster& r, const std::string& text, float size, float cx, float cy, const Paint& fill, Rgba rim) {
    const Font& f = *GameFonts::Display();
    RimmedText(r, f, text, size, cx, cy + f.DigitHeight(size) / 2, fill, rim, size * 0.05f, 8);
}

void PearlDot(Raster& r, float cx, float cy, float rad) {
    r.FillDisc(cx, cy, rad,
               Paint::Radial(cx - rad * 0.3f, cy - rad * 0.35f, rad * 1.5f,
                             {{0, palette::White},
                              {0.45f, palette::Pearl},
                              {0.8f, palette::PearlShade},
                              {1, Rgba::Hex(0xA99BC0)}}));
    r.SetBlend(Raster::Blend::Atop);
    r.FillDisc(cx + rad * 0.35f, cy + rad * 0.35f, rad * 0.6f,
               Paint::Radial(cx + rad * 0.35f, cy + rad * 0.35f, rad * 0.6f,
                             {{0, Rgba::Hex(0xFFB8D8, 0.4f)}, {1, Rgba::Hex(0xFFB8D8, 0)}}));
    r.SetBlend(Raster::Blend::Normal);
}

void Price(Pixmap& img, int pearls) {
    // "n" beside a pearl: the price of the next fireball star.
    Raster r = Design(img, 200, 100);
    PearlDot(r, 150, 50, 30);
    Label(r, std::to_string(pearls), 70, 70, 50, palette::White, palette::Ink.WithAlpha(0.6f));
}

void ShellAmount(Pixmap& img, int shells) {
    Raster r = Design(img, 280, 110);
    Label(r, std::string("+").append(std::to_string(shells)), 76, 140, 55,
          Paint::Linear(0, 20, 0, 90, {{0, palette::White}, {1, palette::Gold}}),
          palette::GoldDeep.Shade(-0.5f).WithAlpha(0.7f));
}

void DoubleScore(Pixmap& img) {
    Raster r = Design(img, 200, 200);
    r.Glow(100, 100, 100, palette::Gold.WithAlpha(0.45f));
    Path badge;
    badge.AddStar(100, 100, 88, 74, 16, -kPi / 2);
    r.FillPath(badge, palette::GoldDeep);
    r.FillDisc(100, 100, 68,
               Paint::Radial(80, 76, 100,
                             {{0, Rgba::Hex(0xFFF3C4)}, {0.5f, palette::Gold}, {1, palette::GoldDeep}}));
    Label(r, "x2", 74, 100, 100, palette::White, palette::GoldDeep.Shade(-0.5f).WithAlpha(0.8f));
}

void Clam(Pixmap& img) {
    // A closed giant clam: what the player picks in the prize draw.
    Raster r = Design(img, 220, 220);
    r.Glow(110, 120, 110, Rgba::Hex(0x9FF4FF, 0.35f));
    Path shell;
    shell.MoveTo(20, 130).CubicTo(20, 60, 200, 60, 200, 130).CubicTo(170, 170, 50, 170, 20, 130).Close();
    r.FillPath(shell, Rgba::Hex(0x3B2A6E));
    Path lid;
    lid.MoveTo(28, 126).CubicTo(30, 70, 190, 70, 192, 126).CubicTo(160, 140, 60, 140, 28, 126).Close();
    r.FillPath(lid, Paint::Linear(0, 70, 0, 140, {{0, Rgba::Hex(0xB89CFF)}, {1, Rgba::Hex(0x6A4BC4)}}));
    for (int i = -3; i <= 3; ++i) {
        Path rib;
        rib.MoveTo(110 + i * 4.0f, 132)
            .QuadTo(110 + i * 18.0f, 100, 110 + i * 24.0f, 80 + std::abs(i) * 6.0f);
        r.StrokePath(rib, 3, Rgba::Hex(0x4E35A0, 0.7f));
    }
    // The lips glow: a pearl inside.
    Path lips;
    lips.MoveTo(30, 130).CubicTo(60, 144, 160, 144, 190, 130);
    r.StrokePath(lips, 5, Rgba::Hex(0xFFE9A8));
    r.SetBlend(Raster::Blend::Add);
    r.Glow(110, 136, 40, palette::Gold.WithAlpha(0.5f));
    r.SetBlend(Raster::Blend::Normal);
}

void Cover(Pixmap& img) {
    // Over a locked gallery entry: a thin veil that lets the seascape show, darker towards the price at
    // the foot, and a dark disc under the lock (a separate picture, so it can fly off on its own).
    Raster r = Design(img, 300, 533);
    r.FillRoundBox(0, 0, 300, 533, 28,
                   Paint::Linear(0, 0, 0, 533,
                                 {{0, palette::Abyss.WithAlpha(0.12f)},
                                  {0.55f, palette::Abyss.WithAlpha(0.2f)},
                                  {1, palette::Abyss.WithAlpha(0.6f)}}));
    r.StrokeRoundBox(0, 0, 300, 533, 28, 4, palette::PanelEdge.WithAlpha(0.6f));
    r.FillDisc(150, 176, 52, palette::Panel.WithAlpha(0.85f));
}

void Mark(Pixmap& img) {
    Raster r = Design(img, 100, 100);
    r.FillDisc(50, 52, 46, palette::Ink.WithAlpha(0.45f));
    r.FillDisc(50, 48, 44,
               Paint::Linear(0, 4, 0, 92, {{0, palette::ButtonTop.Shade(0.2f)}, {1, palette::ButtonBottom}}));
    r.StrokeRing(50, 48, 42, 4, palette::White);
    Path check;
    check.MoveTo(28, 50).LineTo(44, 64).LineTo(72, 34);
    r.StrokePath(check, 10, palette::White);
}

void Bar(Pixmap& img, bool fill) {
    Raster r = Design(img, 600, 56);
    if (fill)
        r.FillRoundBox(0, 0, 600, 56, 28,
                       Paint::Linear(0, 0, 0, 56, {{0, palette::Gold.Shade(0.3f)}, {1, palette::GoldDeep}}));
    else {
        r.FillRoundBox(0, 0, 600, 56, 28, palette::Abyss.WithAlpha(0.7f));
        r.StrokeRoundBox(0, 0, 600, 56, 28, 3, palette::PanelEdge.WithAlpha(0.7f));
    }
}

void Ring(Pixmap& img, bool fill) {
    Raster r = Design(img, 200, 200);
    if (fill)
        r.StrokeRing(100, 100, 88, 18, palette::Gold);
    else
        r.StrokeRing(100, 100, 88, 22, palette::Abyss.WithAlpha(0.7f));
}

} // namespace

void AddRewards(std::vector<ArtSprite>& out) {
    for (int n = 1; n <= 5; ++n)
        out.push_back({"price_" + std::to_string(n), 200, 100, ArtUnits::Reference, 1,
                       [n](Pixmap& img) { Price(img, n); }});
    for (int n : {50, 75, 100, 200, 300})
        out.push_back({"amount_" + std::to_string(n), 280, 110, ArtUnits::Reference, 1,
                       [n](Pixmap& img) { ShellAmount(img, n); }});
    out.push_back({"prize_x2", 200, 200, ArtUnits::Reference, 1, DoubleScore});
    out.push_back({"prize_clam", 220, 220, ArtUnits::Reference, 1, Clam});
    out.push_back({"cover_locked", 300, 533, ArtUnits::Reference, 1, Cover});
    out.push_back({"mark_selected", 100, 100, ArtUnits::Reference, 1, Mark});
    out.push_back({"bar_back", 600, 56, ArtUnits::Reference, 1, [](Pixmap& img) { Bar(img, false); }});
    out.push_back({"bar_fill", 600, 56, ArtUnits::Reference, 1, [](Pixmap& img) { Bar(img, true); }});
    out.push_back({"ring_back", 200, 200, ArtUnits::Reference, 1, [](Pixmap& img) { Ring(img, false); }});
    out.push_back({"ring_fill", 200, 200, ArtUnits::Reference, 1, [](Pixmap& img) { Ring(img, true); }});
}

} // namespace painters

} // namespace tp
