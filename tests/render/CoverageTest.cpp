/*
 * Checks that Coverage::Of splits an image into opaque and blended rectangles without losing,
 * repeating or mislabelling a pixel. Image paints a test picture from an alpha function,
 * Coverage::Of divides it, and ExpectSound counts how often each pixel is covered and compares
 * that with the picture's alpha. Limits on the number of rectangles keep a correct but badly
 * fragmented result from passing. Fully opaque images are tested apart, since they must come back
 * as a single rectangle with the whole flag set.
 */
#include "engine/render/Coverage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace tp;

namespace {

// Builds a four-byte-per-pixel image, row by row, with every colour byte at 200 and the fourth
// byte taken from alpha(x, y). The result is cast to a byte, so the function should stay within 0
// to 255.
std::vector<std::uint8_t> Image(int w, int h, const std::function<int(int, int)>& alpha) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 200);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = std::uint8_t(alpha(x, y));
    return px;
}

// Every pixel with any alpha lies in exactly one rectangle; opaque rectangles hold alpha 255 only; clear
// pixels lie in none or in a blended one; rectangles stay inside the image.
void ExpectSound(const std::vector<std::uint8_t>& px, int w, int h, const Coverage& c) {
    std::vector<int> hits(std::size_t(w) * std::size_t(h), 0);
    // The bounds are asserted before the loops because x and y index both hits and px. A failed
    // ASSERT leaves just this lambda, so the remaining rectangles are still marked.
    auto mark = [&](const Coverage::Rect& r, bool opaque) {
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_GT(r.w, 0);
        ASSERT_GT(r.h, 0);
        ASSERT_LE(r.x + r.w, w);
        ASSERT_LE(r.y + r.h, h);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                ++hits[i];
                if (opaque) { ASSERT_EQ(px[i * 4 + 3], 255) << "opaque rectangle over " << x << "," << y; }
            }
    };
    for (const auto& r : c.opaque) mark(r, true);
    for (const auto& r : c.blended) mark(r, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
            ASSERT_LE(hits[i], 1) << "overlap at " << x << "," << y;
            if (px[i * 4 + 3] != 0) {
                ASSERT_EQ(hits[i], 1) << "visible pixel left out at " << x << "," << y;
            }
        }
}

TEST(Coverage, EveryVisiblePixelIsCoveredOnceAndOpaquePartsAreOpaque) {
    struct Case {
        std::string name;
        int w, h;
        std::function<int(int, int)> alpha;
        std::size_t maxRects; // merging keeps the count small
    };
    const std::vector<Case> cases = {
        {"clear", 70, 50, [](int, int) { return 0; }, 0},
        {"one faint pixel at the ragged edge", 70, 50,
         [](int x, int y) { return x == 69 && y == 49 ? 1 : 0; }, 1},
        {"opaque with a clear hole", 96, 96,
         [](int x, int y) { return x >= 40 && x < 50 && y >= 40 && y < 50 ? 0 : 255; }, 5},
        {"disc with soft edge", 149, 149,
         [](int x, int y) {
             // Squared distance from the centre pixel (74, 74), which avoids a square root. At
             // (134, 74) it is 3600, no longer below 60 * 60, so the soft ring with alpha 128
             // starts there.
             int d2 = (x - 74) * (x - 74) + (y - 74) * (y - 74);
             return d2 < 60 * 60 ? 255 : d2 < 74 * 74 ? 128 : 0;
         },
         25},
        {"frame of thin walls (mostly clear)", 400, 700,
         [](int x, int y) { return x < 6 || x >= 394 || y < 6 || y >= 694 ? 180 : 0; }, 6},
        {"a stripe of each kind, on tile edges", 100, 90,
         [](int x, int) { return x < 32   ? 255
                                 : x < 64 ? 0
                                 : x < 96 ? 7
                                          : 255; }, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto px = Image(k.w, k.h, k.alpha);
        // With tiles of 32 a width of 70 leaves a last column of 6 pixels, which is where the
        // single faint pixel sits. The hole at 40 to 49 lies inside the middle tile of the 96 by
        // 96 image, so five rectangles are enough: that tile and four around it.
        Coverage c = Coverage::Of(px.data(), k.w, k.h, 32);
        ExpectSound(px, k.w, k.h, c);
        EXPECT_LE(c.opaque.size() + c.blended.size(), k.maxRects);
        EXPECT_FALSE(c.whole);
    }
}

TEST(Coverage, AnOpaqueImageIsOneRectangleWhateverItsSize) {
    // The sizes take in a single pixel, one pixel to either side of 32, and a large portrait
    // image.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{31, 33}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto px = Image(w, h, [](int, int) { return 255; });
        Coverage c = Coverage::Of(px.data(), w, h);
        EXPECT_TRUE(c.whole);
        ASSERT_EQ(c.opaque.size(), 1u);
        EXPECT_EQ(c.opaque[0], (Coverage::Rect{0, 0, w, h}));
    }
    // One pixel short of opaque is not whole.
    auto px = Image(64, 64, [](int x, int y) { return x == 63 && y == 0 ? 254 : 255; });
    EXPECT_FALSE(Coverage::Of(px.data(), 64, 64).whole);
}

} // namespace
