// Interface surfaces: panels, pill buttons and round buttons in three states, and the settings switch.
// Sizes are reference pixels (1080 x 1920 canvas); every pressable shape is at least 132 px (48 dp) tall.
#include "game/assets/Art.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

namespace tp {

namespace painters {
namespace {

void PanelArt(Pixmap& img, float w, float h) {
    Raster r = Design(img, w, h);
    const float rad = 64;
    // Drop shadow below; only its lower band shows, so only that is painted.
    r.FillRoundBox(0, h - 10 - 3 * rad, w, 3 * rad + 10, rad, Rgba::Hex(0x050E1C, 0.35f));
    r.FillRoundBox(0, 0, w, h - 10, rad,
                   Paint::Linear(0, 0, 0, h, {{0, palette::PanelTop}, {1, palette::Panel.Shade(-0.2f)}}));
    r.StrokeRoundBox(0, 0, w, h - 10, rad, 6, palette::PanelEdge.WithAlpha(0.85f));
    r.StrokeRoundBox(10, 10, w - 20, h - 30, rad - 10, 2, palette::Foam.WithAlpha(0.18f));
}

struct ButtonLook {
    Rgba top, bottom, lip;
    float drop; // how far the face sits below the top (pressed buttons sink)
    float shine;
};

constexpr ButtonLook kNormal{palette::ButtonTop, palette::ButtonBottom, palette::ButtonLip, 0, 0.35f};
constexpr ButtonLook kPressed{palette::ButtonPressed, palette::ButtonPressed.Shade(-0.15f),
                              palette::ButtonLip, 8, 0.12f};
constexpr ButtonLook kDisabled{palette::ButtonDisabled, palette::ButtonDisabled.Shade(-0.2f),
                               palette::ButtonDisabled.Shade(-0.45f), 0, 0.1f};

void Pill(Pixmap& img, float w, float h, const ButtonLook& l) {
    Raster r = Design(img, w, h);
    const float lip = 10, rad = (h - lip) / 2;
    r.FillRoundBox(0, lip, w, h - lip, rad, l.lip); // the button's side, seen below its face
    const float y = l.drop;
    r.FillRoundBox(0, y, w, h - lip, rad, Paint::Linear(0, y, 0, y + h - lip, {{0, l.top}, {1, l.bottom}}));
    r.StrokeRoundBox(0, y, w, h - lip, rad, 3, palette::Foam.WithAlpha(0.25f));
    r.SetBlend(Raster::Blend::Atop);
    r.FillRoundBox(rad * 0.6f, y + 8, w - rad * 1.2f, (h - lip) * 0.32f, (h - lip) * 0.16f,
                   Paint::Linear(0, y + 8, 0, y + 8 + (h - lip) * 0.32f,
                                 {{0, palette::White.WithAlpha(l.shine)}, {1, palette::White.WithAlpha(0)}}));
    r.SetBlend(Raster::Blend::Normal);
}

void Round(Pixmap& img, const ButtonLook& l) {
    Raster r = Design(img, 170, 170);
    const float c = 85, rad = 80;
    r.FillDisc(c, c + 5, rad, l.lip);
    const float y = c - 5 + l.drop;
    r.FillDisc(c, y, rad, Paint::Linear(0, y - rad, 0, y + rad, {{0, l.top}, {1, l.bottom}}));
    r.StrokeRing(c, y, rad - 1.5f, 3, palette::Foam.WithAlpha(0.25f));
    r.SetBlend(Raster::Blend::Atop);
    r.FillEllipse(c, y - rad * 0.55f, rad * 0.6f, rad * 0.28f, palette::White.WithAlpha(l.shine * 0.8f));
    r.SetBlend(Raster::Blend::Normal);
}

void Switch(Pixmap& img, bool on) {
    Raster r = Design(img, 240, 132);
    const Rgba track = on ? palette::ButtonTop : Rgba::Hex(0x3A4C5E);
    r.FillRoundBox(0, 0, 240, 132, 66, track.Shade(-0.25f));
    r.FillRoundBox(6, 6, 228, 120, 60, Paint::Linear(0, 6, 0, 126, {{0, track.Shade(-0.15f)}, {1, track}}));
    const float kx = on ? 174 : 66;
    r.FillDisc(kx, 70, 52, Rgba::Hex(0x04101C, 0.3f));
    r.FillDisc(kx, 66, 52,
               Paint::Radial(kx - 12, 50, 70, {{0, palette::White}, {1, palette::Foam.Shade(-0.12f)}}));
}

// Behind text laid over the play field (score, counters): keeps white text at 4.5 : 1 or better on the
// brightest water.
void HudPill(Pixmap& img, float w, float h) {
    Raster r = Design(img, w, h);
    r.FillRoundBox(0, 0, w, h, h / 2, palette::Abyss.WithAlpha(0.62f));
    r.StrokeRoundBox(0, 0, w, h, h / 2, 3, palette::Foam.WithAlpha(0.22f));
}

} // namespace

void AddInterface(std::vector<ArtSprite>& out) {
    out.push_back(
        {"panel", 960, 1280, ArtUnits::Reference, 1, [](Pixmap& img) { PanelArt(img, 960, 1280); }});
    out.push_back(
        {"panel_small", 840, 560, ArtUnits::Reference, 1, [](Pixmap& img) { PanelArt(img, 840, 560); }});
    out.push_back(
        {"button", 520, 170, ArtUnits::Reference, 1, [](Pixmap& img) { Pill(img, 520, 170, kNormal); }});
    out.push_back({"button_pressed", 520, 170, ArtUnits::Reference, 1,
                   [](Pixmap& img) { Pill(img, 520, 170, kPressed); }});
    out.push_back({"button_disabled", 520, 170, ArtUnits::Reference, 1,
                   [](Pixmap& img) { Pill(img, 520, 170, kDisabled); }});
    out.push_back(
        {"button_round", 170, 170, ArtUnits::Reference, 1, [](Pixmap& img) { Round(img, kNormal); }});
    out.push_back({"button_round_pressed", 170, 170, ArtUnits::Reference, 1,
                   [](Pixmap& img) { Round(img, kPressed); }});
    out.push_back({"button_round_disabled", 170, 170, ArtUnits::Reference, 1,
                   [](Pixmap& img) { Round(img, kDisabled); }});
    out.push_back(
        {"hud_pill", 420, 130, ArtUnits::Reference, 1, [](Pixmap& img) { HudPill(img, 420, 130); }});
    out.push_back({"switch_on", 240, 132, ArtUnits::Reference, 1, [](Pixmap& img) { Switch(img, true); }});
    out.push_back({"switch_off", 240, 132, ArtUnits::Reference, 1, [](Pixmap& img) { Switch(img, false); }});
}

} // namespace painters

} // namespace tp
