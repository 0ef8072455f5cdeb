// Rgba: the engine's Color (straight alpha, channels 0..1) with the few operations painters use.
//
// The rasteriser takes colours in this form and premultiplies them itself. A Color converts both ways,
// so interface code can pass its own colours to a Paint.
#pragma once
#include "engine/core/Math.hpp"

#include <cstdint>

namespace tp {

struct Rgba : Color {
    constexpr Rgba() : Color{0, 0, 0, 1} {}
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : Color{r_, g_, b_, a_} {}
    constexpr Rgba(const Color& c) : Color(c) {}

    /// A colour from 0xRRGGBB and an alpha 0..1.
    static constexpr Rgba Hex(uint32_t rgb, float alpha = 1.0f) { return Color::Hex(rgb, alpha); }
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

} // namespace tp
