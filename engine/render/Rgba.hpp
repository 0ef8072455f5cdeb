// Rgba: a colour with straight (not premultiplied) alpha, each channel 0..1.
//
// The rasteriser takes colours in this form and premultiplies them itself. `Hex(0xRRGGBB)` reads the
// colour the way the art direction writes it down.
#pragma once
#include <algorithm>
#include <cstdint>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;

    /// A colour from 0xRRGGBB and an alpha 0..1.
    static constexpr Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    /// The same colour with another alpha.
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Linear blend from this colour (t = 0) to `o` (t = 1), alpha included.
    constexpr Rgba Mix(const Rgba& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    /// Lighter (amount > 0, towards white) or darker (amount < 0, towards black); alpha kept.
    constexpr Rgba Shade(float amount) const {
        const Rgba to = amount >= 0 ? Rgba{1, 1, 1, a} : Rgba{0, 0, 0, a};
        return Mix(to, amount >= 0 ? amount : -amount);
    }
};
