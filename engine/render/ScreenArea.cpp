/*
 * Narrows the screen in steps, insets first, then the banner strip, and derives the scale from
 * what remains.
 */
#include "engine/render/ScreenArea.hpp"

#include <algorithm>

namespace tp {

ScreenArea::Rect ScreenArea::safeArea() const {
    float w = float(engine_.screenWidth()), h = float(engine_.screenHeight());
    Rect r{insets_.left, insets_.bottom, w - insets_.right, h - insets_.top};
    // Insets wider than the screen collapse the area to zero width, never negative.
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}

float ScreenArea::FitScale(const Rect& r, Vec2 reference) {
    return std::max(1e-4f, std::min(r.width() / reference.x, r.height() / reference.y));
}

ScreenArea::Rect ScreenArea::contentArea() const {
    return contentArea(bannerStrip_);
}

ScreenArea::Rect ScreenArea::contentArea(float strip) const {
    Rect r = safeArea();
    // Measured at the safe area's scale, before the strip shrinks it: on 1080 x 1920, a 120 strip
    // leaves 1800 and scale() 0.9375.
    r.y0 = std::min(r.y1, r.y0 + std::max(0.0f, strip) * FitScale(r, kReference));
    return r;
}

float ScreenArea::scale() const {
    return FitScale(contentArea(), kReference);
}

} // namespace tp
