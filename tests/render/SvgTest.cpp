#include "engine/render/Svg.hpp"

#include <gtest/gtest.h>

#include <string_view>

using namespace tp;

namespace {
// A sand-coloured disc with a dark rim, lit by a radial gradient in user space (nanosvg draws fractional
// radial gradients flat, so the game's art gives them in user space).
constexpr std::string_view kDisc = R"svg(<svg width="100" height="100" viewBox="0 0 100 100">
  <defs>
    <radialGradient id="body" gradientUnits="userSpaceOnUse" cx="42" cy="28" r="72">
      <stop offset="0" stop-color="#fff4de"/>
      <stop offset="0.5" stop-color="#f0cc96"/>
      <stop offset="1" stop-color="#c48a55"/>
    </radialGradient>
  </defs>
  <circle cx="50" cy="50" r="40" fill="url(#body)" stroke="#8e5a30" stroke-width="4"/>
</svg>)svg";
} // namespace

TEST(Svg, ADrawingRasterisesAtAnySize) {
    for (int size : {24, 300}) {
        const Pixmap img = Svg::Rasterise(kDisc, size, size);
        ASSERT_EQ(img.Width(), size);
        ASSERT_EQ(img.Height(), size);
        EXPECT_EQ(img.AlphaMode(), Pixmap::Alpha::Premultiplied);
        EXPECT_EQ(img.AlphaAt(0, 0), 0);
        EXPECT_EQ(img.AlphaAt(size - 1, size - 1), 0);
        EXPECT_EQ(img.AlphaAt(size / 2, size * 4 / 10), 255);
        // Sand-coloured: warm, red above blue.
        const uint8_t* p = img.At(size / 2, size * 4 / 10);
        EXPECT_GT(p[0], p[2] + 30);
        int partial = 0;
        for (int x = 0; x < size; ++x)
            partial += img.AlphaAt(x, size / 2) > 0 && img.AlphaAt(x, size / 2) < 255;
        EXPECT_GE(partial, 1); // anti-aliased edge
    }
}

TEST(Svg, UserSpaceRadialGradientIsNotFlat) {
    const Pixmap img = Svg::Rasterise(kDisc, 200, 200);
    const uint8_t* nearCentre = img.At(84, 60);
    const uint8_t* nearEdge = img.At(36, 90);
    EXPECT_GT(nearCentre[2], nearEdge[2] + 20);
}

TEST(Svg, RejectsWhatIsNotADrawing) {
    EXPECT_TRUE(Svg::Rasterise("", 32, 32).Empty());
    EXPECT_TRUE(Svg::Rasterise(kDisc, 0, 32).Empty());
    EXPECT_TRUE(Svg::Rasterise("this is not svg", 32, 32).Empty());
}
