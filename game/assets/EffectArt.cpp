// Pieces for the short animations: a bubble's pop, the ice breaking, the chain snapping.
#include "game/assets/Art.hpp"
#include "game/assets/Painters.hpp"
#include "game/assets/Palette.hpp"

#include <cmath>

namespace tp {

namespace painters {
namespace {

void PopRing(Pixmap& img) {
    // White so the animation can tint it with the bubble's colour; scaled up and faded as it plays.
    Raster r = Design(img, 110, 110);
    r.StrokeRing(55, 55, 46, 5,
                 Paint::Radial(55, 55, 52,
                               {{0.8f, palette::White.WithAlpha(0.5f)},
                                {0.9f, palette::White},
                                {1, palette::White.WithAlpha(0.6f)}}));
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * i / 8 + 0.2f, c = std::cos(a), s = std::sin(a);
        r.StrokeLine(55 + 30 * c, 55 + 30 * s, 55 + 38 * c, 55 + 38 * s, 4, palette::White.WithAlpha(0.9f));
    }
}

void Droplets(Pixmap& img) {
    Raster r = Design(img, 110, 110);
    Scatter sc(77);
    for (int i = 0; i < 12; ++i) {
        const float a = sc.Range(0, 2 * kPi), d = sc.Range(20, 48), rad = sc.Range(2, 5);
        r.FillDisc(55 + d * std::cos(a), 55 + d * std::sin(a), rad,
                   palette::White.WithAlpha(sc.Range(0.6f, 1)));
    }
}

void IceShards(Pixmap& img) {
    Raster r = Design(img, 110, 110);
    Scatter sc(31);
    for (int i = 0; i < 9; ++i) {
        const float a = 2 * kPi * i / 9 + sc.Range(-0.2f, 0.2f), d = sc.Range(26, 44);
        const float x = 55 + d * std::cos(a), y = 55 + d * std::sin(a), k = sc.Range(5, 9),
                    t = a + sc.Range(-1, 1);
        Path shard;
        shard.AddPolygon({{x + k * std::cos(t), y + k * std::sin(t)},
                          {x + k * 0.4f * std::cos(t + 2.2f), y + k * 0.4f * std::sin(t + 2.2f)},
                          {x + k * 0.6f * std::cos(t + 3.6f), y + k * 0.6f * std::sin(t + 3.6f)}});
        r.FillPath(shard,
                   Paint::Linear(x - k, y - k, x + k, y + k, {{0, palette::White}, {1, palette::IceCore}}));
        r.StrokePath(shard, 1.2f, palette::IceDeep.WithAlpha(0.7f));
    }
}

void BrokenLink(Pixmap& img) {
    // One open chain link, for the pieces that fly off when a lock breaks.
    Raster r = Design(img, 40, 40);
    Path link;
    link.ArcTo(20, 20, 12, 0.5f, 2 * kPi - 0.5f);
    r.StrokePath(link, 7, palette::SteelDark);
    r.StrokePath(link, 4, palette::Steel);
}

} // namespace

void AddEffects(std::vector<ArtSprite>& out) {
    out.push_back({"pop_ring", 11, 11, ArtUnits::World, 1, PopRing});
    out.push_back({"pop_drops", 11, 11, ArtUnits::World, 1, Droplets});
    out.push_back({"ice_shards", 11, 11, ArtUnits::World, 1, IceShards});
    out.push_back({"link_broken", 4, 4, ArtUnits::World, 1, BrokenLink});
}

} // namespace painters

} // namespace tp
