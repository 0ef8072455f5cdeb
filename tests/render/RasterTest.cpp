#include "engine/render/Raster.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

using namespace tp;

namespace {

double CoveredArea(const Pixmap& img) {
    double sum = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) sum += img.AlphaAt(x, y) / 255.0;
    return sum;
}

const Rgba kWhite{1, 1, 1, 1};

} // namespace

TEST(Raster, DiscIsOpaqueInsideClearOutsideAndSoftAtTheEdge) {
    Pixmap img(64, 64);
    Raster r(img);
    r.FillDisc(32, 32, 20, kWhite);
    EXPECT_EQ(img.AlphaAt(32, 32), 255);
    EXPECT_EQ(img.AlphaAt(0, 0), 0);
    EXPECT_EQ(img.AlphaAt(32, 5), 0);
    // Along a row through the centre the edge pixel (x = 12, spanning 12..13, edge at 12) is partial.
    int partial = 0;
    for (int x = 0; x < 64; ++x) partial += img.AlphaAt(x, 40) > 0 && img.AlphaAt(x, 40) < 255;
    EXPECT_GE(partial, 2);
    EXPECT_NEAR(CoveredArea(img), std::numbers::pi * 400, 400 * 0.01);
}

TEST(Raster, AreasMatchTheShapes) {
    // Analytic and area-based coverage both integrate to the shape's area.
    struct Case {
        const char* name;
        void (*draw)(Raster&);
        double area;
    };
    const Case cases[] = {
        {"rect at half pixels", [](Raster& r) { r.FillRect(10.5f, 10.25f, 20, 15.5f, kWhite); }, 20 * 15.5},
        {"ring", [](Raster& r) { r.StrokeRing(50, 50, 30, 6, kWhite); }, 2 * std::numbers::pi * 30 * 6},
        {"round box", [](Raster& r) { r.FillRoundBox(10, 10, 60, 40, 10, kWhite); },
         60.0 * 40 - (4 - std::numbers::pi) * 100},
        {"triangle path",
         [](Raster& r) {
             r.FillPath(Path().AddPolygon({{10, 10}, {90, 20}, {30, 80}}), kWhite);
         },
         0.5 * std::abs((90 - 10) * (80 - 10) - (30 - 10) * (20 - 10))},
        {"circle path", [](Raster& r) { r.FillPath(Path().AddCircle(50, 50, 30), kWhite); },
         std::numbers::pi * 900},
        {"ellipse", [](Raster& r) { r.FillEllipse(50, 50, 40, 15, kWhite); }, std::numbers::pi * 600},
        // Thinner than a pixel: faint, not a full-strength hairline.
        {"hairline ring", [](Raster& r) { r.StrokeRing(50, 50, 30, 0.25f, kWhite); },
         2 * std::numbers::pi * 30 * 0.25},
        {"hairline line", [](Raster& r) { r.StrokeLine(10, 50.3f, 90, 50.3f, 0.3f, kWhite); },
         80 * 0.3 + 0.07},
        {"tiny disc", [](Raster& r) { r.FillDisc(50.5f, 50.5f, 0.3f, kWhite); }, std::numbers::pi * 0.09},
    };
    for (const Case& c : cases) {
        Pixmap img(100, 100);
        Raster r(img);
        c.draw(r);
        EXPECT_NEAR(CoveredArea(img), c.area, c.area * 0.01 + 0.1) << c.name;
    }
}

TEST(Raster, PathHolesByOppositeWindingAndClippingAtTheBorder) {
    Pixmap img(100, 100);
    Raster r(img);
    Path p;
    p.AddRoundRect(-20, 10, 140, 80, 8); // sticks out on both sides
    p.AddCircle(50, 50, 20, true);
    r.FillPath(p, kWhite);
    EXPECT_EQ(img.AlphaAt(50, 50), 0); // the hole
    EXPECT_EQ(img.AlphaAt(20, 50), 255);
    EXPECT_EQ(img.AlphaAt(0, 50), 255); // clipped at x = 0, still filled
    EXPECT_EQ(img.AlphaAt(99, 50), 255);
    EXPECT_EQ(img.AlphaAt(50, 5), 0);
}

TEST(Raster, OutlineLeavesTheInsideEmpty) {
    Pixmap img(200, 120);
    Raster r(img);
    r.StrokeRoundBox(10, 10, 180, 100, 20, 6, kWhite);
    EXPECT_EQ(img.AlphaAt(100, 60), 0);
    EXPECT_EQ(img.AlphaAt(100, 12), 255);
    EXPECT_EQ(img.AlphaAt(12, 60), 255);
    EXPECT_EQ(img.AlphaAt(187, 60), 255);
    EXPECT_EQ(img.AlphaAt(11, 11), 0); // rounded corner
    EXPECT_NEAR(CoveredArea(img), 2 * (180 + 100) * 6 - 4 * 36 - (4 - std::numbers::pi) * (400 - 196), 60);
}

TEST(Raster, TransformMapsDesignUnitsToPixels) {
    Pixmap img(200, 200);
    Raster r(img);
    r.SetTransform(2, 50, 0); // design (0..50) -> pixels (50..150)
    r.FillDisc(25, 25, 20, kWhite);
    EXPECT_EQ(img.AlphaAt(100, 50), 255);
    EXPECT_EQ(img.AlphaAt(100, 99), 0);
    EXPECT_EQ(img.AlphaAt(40, 50), 0);
    EXPECT_NEAR(CoveredArea(img), std::numbers::pi * 1600, 16);
}

TEST(Raster, GradientsShadeAlongTheirGeometry) {
    Pixmap img(100, 10);
    Raster r(img);
    r.Fill(Paint::Linear(0, 0, 100, 0, {{0, Rgba::Hex(0xFF0000)}, {1, Rgba::Hex(0x0000FF)}}));
    EXPECT_GT(img.At(2, 5)[0], 240);
    EXPECT_LT(img.At(2, 5)[2], 15);
    EXPECT_GT(img.At(97, 5)[2], 240);
    EXPECT_NEAR(img.At(50, 5)[0], 127, 4);

    Pixmap disc(64, 64);
    Raster rd(disc);
    rd.FillDisc(32, 32, 30, Paint::Radial(32, 32, 30, {{0, Rgba::Hex(0xFFFFFF)}, {1, Rgba::Hex(0x000000)}}));
    EXPECT_GT(disc.At(32, 32)[0], 245);
    EXPECT_LT(disc.At(32, 4)[0], 40);
    EXPECT_EQ(disc.At(32, 4)[3], 255); // the colour changes, the disc stays opaque
}

TEST(Raster, BlendModes) {
    const auto base = [] {
        Pixmap img(40, 40);
        Raster r(img);
        r.FillRect(0, 0, 20, 40, Rgba{0, 0, 1, 1}); // left half blue, right half empty
        return img;
    };
    {
        Pixmap img = base();
        Raster r(img);
        r.SetBlend(Raster::Blend::Atop);
        r.Fill(Rgba{1, 0, 0, 0.5f});
        EXPECT_EQ(img.AlphaAt(30, 20), 0); // nothing lands where there was nothing
        EXPECT_EQ(img.AlphaAt(10, 20), 255);
        EXPECT_NEAR(img.At(10, 20)[0], 128, 2);
    }
    {
        Pixmap img = base();
        Raster r(img);
        r.SetBlend(Raster::Blend::Erase);
        r.FillRect(0, 0, 10, 40, kWhite);
        EXPECT_EQ(img.AlphaAt(5, 20), 0);
        EXPECT_EQ(img.AlphaAt(15, 20), 255);
    }
    {
        Pixmap img = base();
        Raster r(img);
        r.SetBlend(Raster::Blend::Add);
        r.Fill(Rgba{0, 0, 1, 0.8f});
        r.Fill(Rgba{0, 0, 1, 0.8f});
        EXPECT_EQ(img.At(10, 20)[2], 255); // clamped, not wrapped
        EXPECT_NEAR(img.AlphaAt(30, 20), 255, 1);
    }
    {
        Pixmap img = base();
        Raster r(img);
        r.SetOpacity(0.5f);
        r.FillRect(20, 0, 20, 40, kWhite);
        EXPECT_NEAR(img.AlphaAt(30, 20), 128, 1);
    }
}

TEST(Raster, LayersCompositeOverEachOther) {
    Pixmap layer(20, 20);
    Raster(layer).Fill(Rgba{1, 0, 0, 0.5f});
    Pixmap img(40, 40);
    Raster r(img);
    r.Fill(Rgba{0, 0, 1, 1});
    r.DrawImage(layer, 10, 10, 20, 20);
    EXPECT_NEAR(img.At(20, 20)[0], 128, 2);
    EXPECT_NEAR(img.At(20, 20)[2], 127, 2);
    EXPECT_EQ(img.At(5, 5)[0], 0);
    // A straight-alpha source gives the same result as its premultiplied form.
    Pixmap straight = layer;
    straight.ToStraight();
    Pixmap img2(40, 40);
    Raster r2(img2);
    r2.Fill(Rgba{0, 0, 1, 1});
    r2.DrawImage(straight, 10, 10, 20, 20);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(img2.At(20, 20)[c], img.At(20, 20)[c], 1);
}

TEST(Pixmap, StraightAlphaConversionAndEdgeBleed) {
    Pixmap img(8, 1);
    Raster(img).FillRect(0, 0, 4, 1, Rgba{1, 0.5f, 0, 0.5f});
    EXPECT_NEAR(img.At(1, 0)[0], 128, 1); // premultiplied while drawing
    img.ToStraight();
    EXPECT_EQ(img.AlphaMode(), Pixmap::Alpha::Straight);
    EXPECT_EQ(img.At(1, 0)[0], 255);
    EXPECT_NEAR(img.At(1, 0)[1], 128, 2);
    EXPECT_NEAR(img.At(1, 0)[3], 128, 1);
    // The first transparent pixel carries the colour, so filtering across the edge stays orange.
    EXPECT_EQ(img.At(4, 0)[3], 0);
    EXPECT_EQ(img.At(4, 0)[0], 255);
    EXPECT_EQ(img.At(6, 0)[0], 0);
    img.ToPremultiplied();
    EXPECT_NEAR(img.At(1, 0)[0], 128, 1);
    EXPECT_EQ(img.At(4, 0)[0], 0);
}

TEST(Raster, DegenerateAndOffImageShapesDrawNothingAndStayInBounds) {
    // Run under ASan in CI: every call here must stay inside the image.
    Pixmap img(16, 16);
    Raster r(img);
    r.FillDisc(8, 8, 0, kWhite);
    r.FillDisc(8, 8, -3, kWhite);
    r.FillRoundBox(4, 4, -5, 6, 2, kWhite);
    r.FillRoundBox(4, 4, 0, 0, 2, kWhite);
    r.StrokeRing(8, 8, 5, 0, kWhite);
    r.StrokeLine(3, 3, 3, 3, 0, kWhite);
    r.FillPath(Path(), kWhite);
    r.FillPath(Path().MoveTo(2, 2), kWhite);
    r.FillPath(Path().MoveTo(2, 2).LineTo(10, 2), kWhite); // no area
    r.StrokePath(Path(), 3, kWhite);
    r.FillEllipse(8, 8, 0, 4, kWhite);
    r.FillRect(20, 20, 5, 5, kWhite); // entirely outside
    r.FillDisc(-50, -50, 10, kWhite);
    r.FillCoverage(img, 0, 0, 0, 0, 0, 0, 4, 4, kWhite);
    r.DrawImage(Pixmap(), 0, 0, 4, 4);
    EXPECT_DOUBLE_EQ(CoveredArea(img), 0);
    // Shapes far larger than the image are clipped, not allocated at their full size.
    r.FillPath(Path().AddCircle(8, 8, 1e6f), kWhite);
    r.StrokeRoundBox(-1e5f, -1e5f, 2e5f, 2e5f, 50, 1e5f + 20, kWhite);
    EXPECT_EQ(img.AlphaAt(0, 0), 255);
    EXPECT_EQ(img.AlphaAt(15, 15), 255);
}

namespace {
// Something of every kind of shape, paint and blend, a fraction of a pixel off the grid.
void PaintEverything(Pixmap& img) {
    Pixmap layer(9, 7);
    Raster(layer).FillDisc(4.5f, 3.5f, 3.2f, Rgba{0.2f, 0.9f, 0.4f, 0.8f});
    Raster r(img);
    r.SetTransform(img.Width() / 40.0f, 0.3f, 0.45f);
    r.Fill(Paint::Linear(0, 0, 0, 48, {{0, Rgba{0.1f, 0.3f, 0.6f, 0.5f}}, {1, Rgba{0.9f, 0.2f, 0.1f, 1}}}));
    r.FillRect(2.3f, 3.1f, 11.7f, 9.2f, Rgba{1, 1, 0, 0.6f});
    r.FillDisc(20, 14, 8.4f, Paint::Radial(18, 12, 9, {{0, kWhite}, {1, Rgba{0, 0, 1, 1}}}));
    r.FillEllipse(30, 34, 7, 3.3f, Rgba{0, 1, 1, 0.7f});
    r.StrokeRing(12, 30, 6.2f, 1.3f, Rgba{1, 0, 1, 1});
    r.FillRoundBox(24.2f, 2.2f, 13, 10, 3, Rgba{0.5f, 0.5f, 0.5f, 1});
    r.StrokeRoundBox(3, 38, 30, 8.6f, 2.5f, 0.9f, kWhite);
    r.StrokeLine(1, 47, 39, 20, 1.7f, Rgba{0, 0, 0, 0.9f});
    r.Glow(28, 24, 9, Rgba{1, 0.8f, 0.3f, 0.7f}, 1.5f);
    Path star;
    star.AddStar(14, 19, 9, 4, 5, 0.3f).AddCircle(14, 19, 2, true);
    r.FillPath(star, Rgba{0.9f, 0.1f, 0.5f, 0.9f});
    Path wave;
    wave.MoveTo(2, 25).CubicTo(10, 15, 20, 40, 38, 28);
    r.StrokePath(wave, 1.1f, Rgba{0.1f, 1, 0.2f, 0.8f});
    r.SetBlend(Raster::Blend::Atop);
    r.FillRect(0, 10, 40, 4.5f, Rgba{1, 1, 1, 0.5f});
    r.SetBlend(Raster::Blend::Add);
    r.FillCoverage(layer, 1, 1, 7, 5, 5.2f, 5.5f, 20, 13, Rgba{0.3f, 0.3f, 0.3f, 1});
    r.SetBlend(Raster::Blend::Erase);
    r.FillDisc(34, 44, 3.1f, kWhite);
    r.SetBlend(Raster::Blend::Normal);
    r.SetOpacity(0.6f);
    r.DrawImage(layer, 16.4f, 36.2f, 12.5f, 9.1f);
}
} // namespace

TEST(Raster, APicturePaintedBandByBandIsThePicturePaintedWhole) {
    for (auto [w, h] : {std::pair{80, 96}, std::pair{37, 53}}) {
        Pixmap whole(w, h);
        PaintEverything(whole);
        for (int band : {1, 4, 13}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", bands of " + std::to_string(band));
            Pixmap img(w, h);
            for (int y = 0; y < h; y += band) {
                img.SetRows(y, y + band);
                PaintEverything(img);
            }
            int differ = 0;
            for (int i = 0; i < w * h * 4; ++i) differ += img.Data()[i] != whole.Data()[i];
            EXPECT_EQ(differ, 0);
        }
    }
}
