/*
 * Stores RGBA8 pixels and converts them in place between premultiplied and straight alpha. Both
 * conversions share the alpha mode: each returns at once if the mode already matches, and
 * otherwise sets it before touching the bytes. Going straight takes two passes, first dividing
 * colour by alpha, then, if a clear pixel was seen, lending edge colours to clear pixels. Going
 * back multiplies colour by alpha with rounding, which turns those lent colours to black again.
 */
#include "engine/render/Pixmap.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tp {

Pixmap::Pixmap(int w_, int h_, Alpha alpha_)
    : w(std::max(0, w_)), h(std::max(0, h_)), alpha(alpha_), px(static_cast<size_t>(w) * h * 4, 0) {}

Pixmap::Pixmap(int w_, int h_, std::vector<uint8_t>&& pixels, Alpha alpha_)
    : w(std::max(0, w_)), h(std::max(0, h_)), alpha(alpha_), px(std::move(pixels)) {
    px.resize(static_cast<size_t>(w) * h * 4, 0);
}

int Pixmap::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return At(x, y)[3];
}

std::vector<uint8_t> Pixmap::TakePixels() {
    // Zero the size along with the move, so that Empty() and the bounds test in AlphaAt agree with
    // the buffer, which no longer holds any pixels.
    w = h = 0;
    return std::move(px);
}

void Pixmap::Clear() {
    std::fill(px.begin(), px.end(), 0);
}

void Pixmap::ToStraight() {
    if (alpha == Alpha::Straight) return;
    alpha = Alpha::Straight;
    // 1/a in 16.16 fixed point, so the loop needs no division.
    static const auto recip = [] {
        std::vector<uint32_t> t(256, 0);
        // Rounded 255/a. For alpha 128 the entry is 130560, and a colour byte of 64 becomes (64 *
        // 130560 + 32768) >> 16 = 128. The largest product, 255 * 16711680 plus the rounding term,
        // still fits 32 bits.
        for (int a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    uint8_t* p = px.data();
    const size_t n = static_cast<size_t>(w) * h;
    bool anyClear = false;
    for (size_t i = 0; i < n; ++i, p += 4) {
        // Two pixels at a time while both are opaque (the common case inside art).
        if (i + 1 < n) {
            uint64_t two;
            std::memcpy(&two, p, 8);
            if ((two & 0xFF000000FF000000ull) == 0xFF000000FF000000ull) {
                ++i, p += 4;
                continue;
            }
            if ((two & 0xFF000000FF000000ull) == 0) {
                anyClear = true;
                ++i, p += 4;
                continue;
            }
        }
        const uint32_t a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            anyClear = true;
            continue;
        }
        const uint32_t r = recip[a];
        // A colour byte above its alpha would come out over 255: 200 at alpha 100 gives 510, so it
        // is capped before the narrowing cast.
        p[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (p[0] * r + 32768) >> 16));
        p[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (p[1] * r + 32768) >> 16));
        p[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (p[2] * r + 32768) >> 16));
    }
    if (!anyClear) return;
    // Lend each transparent pixel the colour of a visible neighbour (its alpha stays 0), so bilinear
    // filtering at the art's edge blends towards the art's colour rather than black.
    // Pairs of pixels are skipped while both are visible, or both clear with nothing visible around them.
    constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
    const auto pair = [](const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v & kAlphas;
    };
    const int pitch = Pitch();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = At(0, y);
        for (int x = 0; x < w;) {
            uint8_t* q = row + x * 4;
            if (x + 1 < w) {
                const uint64_t here = pair(q);
                if ((here & 0xFF000000ull) && (here >> 32)) {
                    x += 2;
                    continue;
                }
                // q[-1] and q[11] are the alphas just left and right of the pair.
                if (here == 0 && !(x > 0 && q[-1]) && !(x + 2 < w && q[11]) && !(y > 0 && pair(q - pitch)) &&
                    !(y + 1 < h && pair(q + pitch))) {
                    x += 2;
                    continue;
                }
            }
            if (q[3] == 0) {
                const uint8_t* from = nullptr;
                if (x > 0 && q[-1] != 0)
                    from = q - 4;
                else if (x + 1 < w && q[7] != 0)
                    from = q + 4;
                else if (y > 0 && q[3 - pitch] != 0)
                    from = q - pitch;
                else if (y + 1 < h && q[3 + pitch] != 0)
                    from = q + pitch;
                // Alpha stays 0, so a pixel filled here is not taken as a source by the next one,
                // and the colour spreads by one pixel, no further.
                if (from) q[0] = from[0], q[1] = from[1], q[2] = from[2];
            }
            ++x;
        }
    }
}

void Pixmap::ToPremultiplied() {
    if (alpha == Alpha::Premultiplied) return;
    alpha = Alpha::Premultiplied;
    uint8_t* p = px.data();
    const size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i, p += 4) {
        const uint32_t a = p[3];
        if (a == 255) continue;
        p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
        p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
        p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
}

} // namespace tp
