#include "engine/render/Svg.hpp"
#include "game/assets/EmbeddedAssets.hpp"

#include <gtest/gtest.h>

#include <string_view>

using namespace tp;

namespace {
std::string_view ShellSvg() {
    const auto bytes = EmbeddedAsset("svg/shell.svg");
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
} // namespace

TEST(Svg, OurShellRasterisesAtAnySize) {
    ASSERT_FALSE(ShellSvg().empty());
    for (int size : {24, 300}) {
        const Pixmap img = Svg::Rasterise(ShellSvg(), size, size);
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
    const Pixmap img = Svg::Rasterise(ShellSvg(), 200, 200);
    const uint8_t* nearCentre = img.At(84, 60);
    const uint8_t* nearEdge = img.At(36, 90);
    EXPECT_GT(nearCentre[2], nearEdge[2] + 20);
}

TEST(Svg, RejectsWhatIsNotADrawing) {
    EXPECT_TRUE(Svg::Rasterise("", 32, 32).Empty());
    EXPECT_TRUE(Svg::Rasterise(ShellSvg(), 0, 32).Empty());
    EXPECT_TRUE(Svg::Rasterise("this is not svg", 32, 32).Empty());
}
