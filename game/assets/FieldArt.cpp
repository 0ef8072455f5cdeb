// The rink: the frame of the play field, whose size fits the camera to the screen.
#include "game/assets/Art.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

namespace tp {

namespace painters {
namespace {

constexpr float kW = 80, kH = 142.2f; // world units: a 9 : 16 field

void Rink(Pixmap& img) {
    // Design units are world units here. Glass walls: a light edge and a glow fading inwards.
    Raster r = Design(img, kW, kH);
    const Rgba foam = palette::Foam;
    r.FillRect(0, 0, 3, kH, Paint::Linear(0, 0, 3, 0, {{0, foam.WithAlpha(0.22f)}, {1, foam.WithAlpha(0)}}));
    r.FillRect(kW - 3, 0, 3, kH,
               Paint::Linear(kW, 0, kW - 3, 0, {{0, foam.WithAlpha(0.22f)}, {1, foam.WithAlpha(0)}}));
    r.FillRect(0, 0, kW, 3, Paint::Linear(0, 0, 0, 3, {{0, foam.WithAlpha(0.22f)}, {1, foam.WithAlpha(0)}}));
    r.StrokeRoundBox(0.3f, 0.3f, kW - 0.6f, kH - 0.6f, 3, 0.5f, foam.WithAlpha(0.55f));
}

} // namespace

void AddField(std::vector<ArtSprite>& out) {
    out.push_back({"rink", kW, kH, ArtUnits::World, 0.35f, Rink});
}

} // namespace painters

} // namespace tp
