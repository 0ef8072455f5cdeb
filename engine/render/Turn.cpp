#include "engine/render/Turn.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tp {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Source rows fetched ahead of the turn (any of 2 to 8 does as well here).
[[maybe_unused]] constexpr int kAhead = 4;

// One sample: the four pixels at p (p[0], p[1] and the row below) mixed by the fractions ax and ay.
inline std::uint32_t Bilinear(const std::uint32_t* p, int w, std::uint32_t ax, std::uint32_t ay) {
#if defined(__SSE2__)
    // Both rows at once, a channel per 16-bit lane: no sum overflows it (255 * 256 < 65536).
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    __m128i low = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + w)), zero);
    __m128i left = _mm_unpacklo_epi64(top, low), right = _mm_unpackhi_epi64(top, low);
    __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - ax))),
                                             _mm_mullo_epi16(right, _mm_set1_epi16(short(ax)))),
                               8);
    __m128i v =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(h, _mm_set1_epi16(short(256 - ay))),
                                     _mm_mullo_epi16(_mm_srli_si128(h, 8), _mm_set1_epi16(short(ay)))),
                       8);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
#else
    // Two channels at a time, 16 bits apart: no weighted sum overflows its lane.
    auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t t) {
        std::uint32_t rb = ((a & 0x00ff00ffu) * (256 - t) + (b & 0x00ff00ffu) * t) >> 8;
        std::uint32_t ga = (((a >> 8) & 0x00ff00ffu) * (256 - t) + ((b >> 8) & 0x00ff00ffu) * t) >> 8;
        return (rb & 0x00ff00ffu) | ((ga & 0x00ff00ffu) << 8);
    };
    return mix(mix(p[0], p[1], ax), mix(p[w], p[w + 1], ax), ay);
#endif
}

#if defined(__SSE2__)
// a + floor((b - a) * t / 256) per 16-bit lane, which is floor((a * (256 - t) + b * t) / 256): the
// signed high half of (b - a) * 2 times t * 128 (t128 holds t * 128, no product leaves 32 bits).
inline __m128i Mix(__m128i a, __m128i b, __m128i t128) {
    __m128i d = _mm_sub_epi16(b, a);
    return _mm_add_epi16(a, _mm_mulhi_epi16(_mm_add_epi16(d, d), t128));
}

// Each of four 32-bit lanes' fraction (bits 8 to 15) times 128, spread over the four 16-bit lanes of
// its pixel: pixels 0 and 1 in lo, 2 and 3 in hi.
inline void Weights(__m128i fixed, __m128i& lo, __m128i& hi) {
    __m128i t = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(fixed, 8), _mm_set1_epi32(255)), 7);
    t = _mm_or_si128(t, _mm_slli_epi32(t, 16)); // each pixel's weight in both halves of its lane
    lo = _mm_unpacklo_epi32(t, t);
    hi = _mm_unpackhi_epi32(t, t);
}

// Four pixels whose source points lie in one row pair, at source columns sx, sx + 1, sx + 2, sx + 3.
inline __m128i Four(const std::uint32_t* p, int w, __m128i ix, __m128i iy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i tl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i tr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i bl = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + w));
    __m128i br = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + w + 1));
    __m128i axLo, axHi, ayLo, ayHi;
    Weights(ix, axLo, axHi);
    Weights(iy, ayLo, ayHi);
    __m128i lo = Mix(Mix(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(tr, zero), axLo),
                     Mix(_mm_unpacklo_epi8(bl, zero), _mm_unpacklo_epi8(br, zero), axLo), ayLo);
    __m128i hi = Mix(Mix(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(tr, zero), axHi),
                     Mix(_mm_unpackhi_epi8(bl, zero), _mm_unpackhi_epi8(br, zero), axHi), ayHi);
    return _mm_packus_epi16(lo, hi);
}
#endif

} // namespace

void TurnOnto(const std::uint8_t* from, int w, int h, std::uint8_t* to, int tw, int th, int pitch,
              float degrees) {
    if (w < 2 || h < 2) return;
    float rad = degrees * kDegToRad, c = std::cos(rad), s = std::sin(rad);
    const std::uint32_t* src = reinterpret_cast<const std::uint32_t*>(from);
    const auto stepX = std::int32_t(std::lround(c * 65536)), stepY = std::int32_t(std::lround(-s * 65536));
    const float x0 = 0.5f - float(tw) * 0.5f;
    const std::int64_t last = std::int64_t(tw - 1);
    for (int y = 0; y < th; ++y) {
        // The source point under the centre of the row's first pixel, 16.16 pixels.
        float dy = float(y) + 0.5f - float(th) * 0.5f;
        float fx = c * x0 + s * dy + float(w) * 0.5f - 0.5f, fy = -s * x0 + c * dy + float(h) * 0.5f - 0.5f;
        auto ix = std::int32_t(std::lround(fx * 65536)), iy = std::int32_t(std::lround(fy * 65536));
        auto* out = reinterpret_cast<std::uint32_t*>(to + std::size_t(y) * std::size_t(pitch));
        // The source moves in a straight line along the row: when both of its ends are inside the
        // image, every point between is, and no sample needs clamping.
        std::int64_t ex = ix + last * stepX, ey = iy + last * stepY;
        auto inside = [&](std::int64_t px, std::int64_t py) {
            return px >= 0 && py >= 0 && (px >> 16) <= w - 2 && (py >> 16) <= h - 2;
        };
        if (inside(ix, iy) && inside(ex, ey)) {
            int x = 0;
#if defined(__SSE2__)
            // Nearly level, the source point moves about one pixel a step and changes row seldom: four
            // pixels that read four neighbouring columns of one row pair are mixed at once. The loads
            // read a column further (tr, br): inside, since the fourth column is at most w - 2.
            if (stepX > 0 && stepX <= 65536) {
                __m128i vx =
                    _mm_add_epi32(_mm_set1_epi32(ix), _mm_setr_epi32(0, stepX, 2 * stepX, 3 * stepX));
                __m128i vy =
                    _mm_add_epi32(_mm_set1_epi32(iy), _mm_setr_epi32(0, stepY, 2 * stepY, 3 * stepY));
                const __m128i dx = _mm_set1_epi32(4 * stepX), dy4 = _mm_set1_epi32(4 * stepY);
                for (; x + 4 <= tw; x += 4, ix += 4 * stepX, iy += 4 * stepY) {
                    int sx = ix >> 16, sy = iy >> 16;
                    if (((ix + 3 * stepX) >> 16) == sx + 3 && ((iy + 3 * stepY) >> 16) == sy) {
                        const std::uint32_t* p = src + std::size_t(sy) * std::size_t(w) + std::size_t(sx);
                        // The rows a few rows down are read soon, at these columns: fetched now, the
                        // turn is not left waiting on memory (the source, a whole screen, is out of
                        // the caches), which halves its time.
                        if ((x & 15) == 0 && sy + kAhead < h)
                            _mm_prefetch(reinterpret_cast<const char*>(p + kAhead * w), _MM_HINT_T0);
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Four(p, w, vx, vy));
                    } else {
                        for (int k = 0; k < 4; ++k) {
                            std::int32_t kx = ix + k * stepX, ky = iy + k * stepY;
                            const std::uint32_t* p =
                                src + std::size_t(ky >> 16) * std::size_t(w) + std::size_t(kx >> 16);
                            out[x + k] =
                                Bilinear(p, w, std::uint32_t(kx >> 8) & 255, std::uint32_t(ky >> 8) & 255);
                        }
                    }
                    vx = _mm_add_epi32(vx, dx);
                    vy = _mm_add_epi32(vy, dy4);
                }
            }
#endif
            for (; x < tw; ++x, ix += stepX, iy += stepY) {
                const std::uint32_t* p = src + std::size_t(iy >> 16) * std::size_t(w) + std::size_t(ix >> 16);
                out[x] = Bilinear(p, w, std::uint32_t(ix >> 8) & 255, std::uint32_t(iy >> 8) & 255);
            }
            continue;
        }
        for (int x = 0; x < tw; ++x, ix += stepX, iy += stepY) {
            int sx = std::clamp(ix >> 16, 0, w - 2), sy = std::clamp(iy >> 16, 0, h - 2);
            const std::uint32_t* p = src + std::size_t(sy) * std::size_t(w) + std::size_t(sx);
            out[x] = Bilinear(p, w, std::uint32_t(ix >> 8) & 255, std::uint32_t(iy >> 8) & 255);
        }
    }
}

} // namespace tp
