// The turn of a tilted frame against a plain per-pixel, per-channel bilinear turn.
#include "engine/render/Turn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace tp;

namespace {

std::vector<std::uint8_t> Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    for (auto& b : px) b = std::uint8_t(rng());
    return px;
}

// One channel at a time, the source point stepped along the row in 16.16 fixed point, clamped to the
// image at its edges.
std::vector<std::uint8_t> PlainTurn(const std::vector<std::uint8_t>& from, int w, int h, int tw, int th,
                                    float degrees) {
    std::vector<std::uint8_t> out(std::size_t(tw) * std::size_t(th) * 4);
    float rad = degrees * (3.14159265358979f / 180.0f), c = std::cos(rad), s = std::sin(rad);
    auto stepX = std::int32_t(std::lround(c * 65536)), stepY = std::int32_t(std::lround(-s * 65536));
    float x0 = 0.5f - float(tw) * 0.5f;
    auto at = [&](int x, int y, int ch) {
        return int(from[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(ch)]);
    };
    for (int y = 0; y < th; ++y) {
        float dy = float(y) + 0.5f - float(th) * 0.5f;
        float fx = c * x0 + s * dy + float(w) * 0.5f - 0.5f, fy = -s * x0 + c * dy + float(h) * 0.5f - 0.5f;
        auto ix = std::int32_t(std::lround(fx * 65536)), iy = std::int32_t(std::lround(fy * 65536));
        for (int x = 0; x < tw; ++x, ix += stepX, iy += stepY) {
            int sx = std::clamp(ix >> 16, 0, w - 2), sy = std::clamp(iy >> 16, 0, h - 2);
            int ax = (ix >> 8) & 255, ay = (iy >> 8) & 255;
            for (int ch = 0; ch < 4; ++ch) {
                int top = (at(sx, sy, ch) * (256 - ax) + at(sx + 1, sy, ch) * ax) / 256;
                int low = (at(sx, sy + 1, ch) * (256 - ax) + at(sx + 1, sy + 1, ch) * ax) / 256;
                out[(std::size_t(y) * std::size_t(tw) + std::size_t(x)) * 4 + std::size_t(ch)] =
                    std::uint8_t((top * (256 - ay) + low * ay) / 256);
            }
        }
    }
    return out;
}

TEST(Turn, EveryPixelIsThePlainBilinearSampleAtAnyAngleAndSize) {
    struct Case {
        int w, h, tw, th;
        float degrees;
    };
    // The shake's small tilts both ways (rows read four at a time), steep ones (pixel by pixel), a
    // target wider than the source (edges clamped), widths that are no multiple of four.
    for (const Case& k :
         {Case{130, 220, 120, 200, 2}, Case{130, 220, 120, 200, -2}, Case{130, 220, 121, 203, 5},
          Case{130, 220, 123, 201, -5}, Case{130, 220, 118, 190, 0.3f}, Case{90, 90, 80, 80, 40},
          Case{90, 90, 80, 80, 135}, Case{60, 80, 100, 100, 3}}) {
        SCOPED_TRACE(::testing::Message()
                     << k.w << "x" << k.h << " onto " << k.tw << "x" << k.th << " by " << k.degrees);
        std::vector<std::uint8_t> from = Noise(k.w, k.h, unsigned(k.tw * 7 + k.th));
        std::vector<std::uint8_t> want = PlainTurn(from, k.w, k.h, k.tw, k.th, k.degrees);
        // A pitch wider than the row: the bytes past each row are left alone.
        int pitch = k.tw * 4 + 8;
        std::vector<std::uint8_t> got(std::size_t(pitch) * std::size_t(k.th), 0xab);
        TurnOnto(from.data(), k.w, k.h, got.data(), k.tw, k.th, pitch, k.degrees);
        int wrong = 0, spoilt = 0;
        for (int y = 0; y < k.th; ++y) {
            for (int i = 0; i < k.tw * 4; ++i)
                wrong += got[std::size_t(y) * std::size_t(pitch) + std::size_t(i)] !=
                         want[std::size_t(y) * std::size_t(k.tw) * 4 + std::size_t(i)];
            for (int i = k.tw * 4; i < pitch; ++i)
                spoilt += got[std::size_t(y) * std::size_t(pitch) + std::size_t(i)] != 0xab;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(spoilt, 0);
    }
}

TEST(Turn, UnturnedTheCentreOfThePictureComesBackAsItWas) {
    const int w = 64, h = 48, tw = 40, th = 30; // same parity: whole pixels under whole pixels
    std::vector<std::uint8_t> from = Noise(w, h, 5);
    std::vector<std::uint8_t> got(std::size_t(tw) * th * 4);
    TurnOnto(from.data(), w, h, got.data(), tw, th, tw * 4, 0);
    int wrong = 0;
    for (int y = 0; y < th; ++y)
        for (int i = 0; i < tw * 4; ++i)
            wrong +=
                got[std::size_t(y) * tw * 4 + std::size_t(i)] !=
                from[(std::size_t(y + (h - th) / 2) * w + std::size_t((w - tw) / 2)) * 4 + std::size_t(i)];
    EXPECT_EQ(wrong, 0);
}

} // namespace
