// Interface icons: white shapes (tinted by the interface) on a 100 x 100 design grid, 128 reference px.
// The bonus icon is the one coloured exception: a golden pearl.
#include "game/assets/Art.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace tp {

namespace painters {
namespace {

// The paint shared by the single-colour icons. Details inside a filled shape are cut out with
// Erase, since a second colour would be tinted along with the rest.
const Paint kInk = palette::White;

void Music(Raster& r) {
    r.FillEllipse(30, 74, 13, 10, kInk);
    r.FillEllipse(72, 64, 13, 10, kInk);
    // Stems end under the beam, so their round caps stay inside it.
    r.StrokeLine(40.5f, 74, 40.5f, 26, 7, kInk);
    r.StrokeLine(82.5f, 64, 82.5f, 17, 7, kInk);
    // The beam's ends are flush with the outer stem edges: 40.5 - 3.5 = 37 on the left, 82.5 + 3.5
    // = 86 on the right.
    r.FillPath(Path().AddPolygon({{37, 17}, {86, 7}, {86, 23}, {37, 33}}), kInk);
}

void Sound(Raster& r) {
    r.FillPath(Path().AddPolygon({{12, 38}, {30, 38}, {52, 18}, {52, 82}, {30, 62}, {12, 62}}), kInk);
    // Two waves around one centre, 45 degrees to either side of the axis; the outer one reaches 54
    // + 30 + 3.5 = 87.5, still inside the grid.
    for (float rad : {16.0f, 30.0f}) {
        Path arc;
        arc.ArcTo(54, 50, rad, -kPi / 4, kPi / 4);
        r.StrokePath(arc, 7, kInk);
    }
}

void Vibration(Raster& r) {
    r.StrokeRoundBox(32, 12, 36, 76, 9, 7, kInk);
    r.FillRect(44, 74, 12, 5, kInk);
    // The sign mirrors the zigzag: it starts at x = 20 or 80 and swings outwards to 13 or 87, away
    // from the box.
    for (float side : {-1.0f, 1.0f}) {
        const float x = 50 + side * 30;
        Path zig;
        zig.MoveTo(x, 30).LineTo(x + side * 7, 40).LineTo(x, 50).LineTo(x + side * 7, 60).LineTo(x, 70);
        r.StrokePath(zig, 5, kInk);
    }
}

void Play(Raster& r) {
    Path tri;
    tri.AddPolygon({{32, 18}, {82, 50}, {32, 82}});
    r.FillPath(tri, kInk);
    r.StrokePath(tri, 10, kInk); // rounds the corners
}

void Back(Raster& r) {
    Path head;
    head.MoveTo(48, 20).LineTo(18, 50).LineTo(48, 80);
    r.StrokePath(head, 11, kInk);
    // The shaft starts at 22, not at the tip's 18, so its round cap (22 - 5.5 = 16.5) stays within
    // the arrow head.
    r.StrokeLine(22, 50, 84, 50, 11, kInk);
}

void Shop(Raster& r) {
    Path handle;
    handle.ArcTo(50, 36, 16, kPi, 2 * kPi);
    r.StrokePath(handle, 7, kInk);
    // Painted after the handle and starting at y = 34, so it covers the arc's ends at y = 36.
    r.FillRoundBox(16, 34, 68, 54, 10, kInk);
    r.SetBlend(Raster::Blend::Erase);
    r.FillDisc(36, 50, 4, kInk);
    r.FillDisc(64, 50, 4, kInk);
    r.SetBlend(Raster::Blend::Normal);
}

void Gallery(Raster& r) {
    r.StrokeRoundBox(10, 18, 80, 64, 8, 7, kInk);
    r.FillPath(Path().AddPolygon({{18, 76}, {42, 46}, {56, 62}, {66, 52}, {84, 76}}), kInk);
    r.FillDisc(66, 36, 7, kInk);
}

void Upgrade(Raster& r) {
    // Each tip is 26 above its ends, so the chevrons peak at 18 and 46; the 28-unit spacing leaves
    // a clear gap between the thick strokes.
    for (float y : {44.0f, 72.0f}) {
        Path chevron;
        chevron.MoveTo(22, y).LineTo(50, y - 26).LineTo(78, y);
        r.StrokePath(chevron, 11, kInk);
    }
}

void Profile(Raster& r) {
    r.FillDisc(50, 32, 18, kInk);
    Path body;
    body.MoveTo(14, 88).CubicTo(14, 62, 30, 56, 50, 56).CubicTo(70, 56, 86, 62, 86, 88).Close();
    r.FillPath(body, kInk);
}

void Settings(Raster& r) {
    // Eight symmetric trapezoid teeth; a thin stroke of the same outline rounds every corner.
    std::vector<Path::Point> pts;
    const int teeth = 8;
    // Each tooth adds four points in order of angle. The factor step * 1.6 turns 0.30 into 21.6
    // degrees and 0.16 into 11.5, so a tooth's foot spans 43.2 of its 45 degrees. A foot offset
    // above 0.3125 would make neighbours overlap and the outline cross itself.
    for (int k = 0; k < teeth; ++k) {
        const float c = 2 * kPi * k / teeth, step = 2 * kPi / teeth;
        for (const auto& [da, rad] : {std::pair{-0.30f, 30.0f}, std::pair{-0.16f, 41.0f},
                                      std::pair{0.16f, 41.0f}, std::pair{0.30f, 30.0f}})
            pts.push_back(
                {50 + rad * std::cos(c + da * step * 1.6f), 50 + rad * std::sin(c + da * step * 1.6f)});
    }
    Path outline;
    outline.AddPolygon(pts);
    r.FillPath(outline, kInk);
    r.StrokePath(outline, 5, kInk);
    // The hub is cut last, once fill and stroke are both down.
    r.SetBlend(Raster::Blend::Erase);
    r.FillDisc(50, 50, 13, kInk);
    r.SetBlend(Raster::Blend::Normal);
}

void Bonus(Raster& r) {
    r.Glow(50, 50, 50, palette::Gold.WithAlpha(0.55f));
    r.FillDisc(
        50, 52, 32,
        Paint::Radial(40, 40, 46, {{0, Rgba::Hex(0xFFF7D0)}, {0.5f, palette::Gold}, {1, palette::GoldDeep}}));
    r.SetBlend(Raster::Blend::Atop);
    r.FillEllipse(40, 36, 14, 8, palette::White.WithAlpha(0.8f));
    // The sparkle needs Normal: its centre is about 42 units from the pearl's, beyond the radius
    // of 32, where Atop would leave it as faint as the glow beneath.
    r.SetBlend(Raster::Blend::Normal);
    // A four-pointed sparkle.
    Path spark;
    spark.AddStar(78, 20, 14, 3.5f, 4, -kPi / 2);
    r.FillPath(spark, palette::White);
}

void LockIcon(Raster& r) {
    Path shackle;
    shackle.MoveTo(32, 48).LineTo(32, 34).ArcTo(50, 34, 18, kPi, 2 * kPi).LineTo(68, 48);
    r.StrokePath(shackle, 9, kInk);
    // The body hides the shackle's ends: the legs run down to 48, the box starts at 44.
    r.FillRoundBox(20, 44, 60, 46, 10, kInk);
    r.SetBlend(Raster::Blend::Erase);
    r.FillDisc(50, 62, 6, kInk);
    // The slot starts at the disc's centre, so both cuts merge into one keyhole.
    r.FillRect(47, 62, 6, 14, kInk);
    r.SetBlend(Raster::Blend::Normal);
}

void Tick(Raster& r) {
    Path check;
    check.MoveTo(18, 52).LineTo(40, 74).LineTo(84, 28);
    r.StrokePath(check, 13, kInk);
}

void Close(Raster& r) {
    r.StrokeLine(24, 24, 76, 76, 12, kInk);
    r.StrokeLine(76, 24, 24, 76, 12, kInk);
}

void Off(Raster& r) {
    // Laid over an icon for "switched off": a slash with a dark edge so it reads on any colour.
    r.StrokeLine(16, 84, 84, 16, 16, Rgba::Hex(0x0B1E3A, 0.8f));
    // Must come second: 9 wide over 16 leaves 3.5 units of dark edge on each side.
    r.StrokeLine(16, 84, 84, 16, 9, palette::Danger);
}

// Adapts a painter that takes a Raster to the Pixmap signature AddIcons stores. As F is a template
// argument, each icon becomes a plain function with no captured state.
template <void (*F)(Raster&)>
void Icon(Pixmap& img) {
    Raster r = Design(img, 100, 100);
    F(r);
}

} // namespace

void AddIcons(std::vector<ArtSprite>& out) {
    // Only records the painter, nothing is drawn here. At 128 px for 100 units, a stroke of 7
    // comes out about 9 reference px wide.
    const auto add = [&](const char* name, void (*paint)(Pixmap&)) {
        out.push_back({name, 128, 128, ArtUnits::Reference, 1, paint});
    };
    add("icon_music", Icon<Music>);
    add("icon_sound", Icon<Sound>);
    add("icon_vibration", Icon<Vibration>);
    add("icon_play", Icon<Play>);
    add("icon_back", Icon<Back>);
    add("icon_shop", Icon<Shop>);
    add("icon_gallery", Icon<Gallery>);
    add("icon_upgrade", Icon<Upgrade>);
    add("icon_profile", Icon<Profile>);
    add("icon_settings", Icon<Settings>);
    add("icon_bonus", Icon<Bonus>);
    add("icon_lock", Icon<LockIcon>);
    add("icon_tick", Icon<Tick>);
    add("icon_close", Icon<Close>);
    add("icon_off", Icon<Off>);
}

} // namespace painters

} // namespace tp
