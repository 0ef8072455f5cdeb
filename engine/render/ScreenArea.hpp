// ScreenArea: where on the screen the interface goes, and at what scale.
//
// The safe area is the screen minus the insets set with SetSafeAreaInsets
// (screen pixels; desktop SDL has no safe-area query, so the backend or the
// game sets them). A banner's strip (SetBannerStrip, reference pixels along the
// bottom of the safe area) is taken off its bottom: the rest is the content
// area, where the canvases (and the game's field) go. The scale is "shrink to
// fit": screen pixels per reference pixel, min(width / 1080, height / 1920) of
// the content area, so the whole 1080 x 1920 reference always fits.
//
// Both the renderer (interface art is painted at this scale) and the interface
// (UiSystem, which lays its canvases out here) read it: one module each finds,
// so it holds the same whichever of them is made first.
//
//     engine.Module<ScreenArea>().SetSafeAreaInsets({0, 120, 0, 90});
//     float k = engine.Module<ScreenArea>().scale();
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Engine.hpp"

#include <limits>

namespace tp {

class ScreenArea : public tp::Module {
  public:
    explicit ScreenArea(Engine& engine) : engine_(engine) {}
    // It takes no part in a frame; last, so that one made in the middle of a phase moves no other module.
    int Order() const override { return std::numeric_limits<int>::max(); }

    /// Screen rectangle, pixels, origin lower-left.
    struct Rect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float width() const { return x1 - x0; }
        float height() const { return y1 - y0; }
        bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    };
    /// Screen pixels kept free at each edge (notches, rounded corners, system bars).
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    /// The interface's reference canvas, in reference pixels.
    static constexpr Vec2 kReference{1080, 1920};

    void SetSafeAreaInsets(Insets insets) { insets_ = insets; }
    Insets safeAreaInsets() const { return insets_; }
    Rect safeArea() const;
    /// Reference pixels (at the safe area's scale) along the bottom of the safe area kept for a banner.
    void SetBannerStrip(float referencePixels) { bannerStrip_ = referencePixels; }
    float bannerStrip() const { return bannerStrip_; }
    /// The safe area less the banner's strip.
    Rect contentArea() const;
    /// The content area a banner strip of `referencePixels` would leave.
    Rect contentArea(float referencePixels) const;
    /// Screen pixels per reference pixel in the content area.
    float scale() const;
    /// Screen pixels per reference pixel of a canvas of `reference` size fitted into `area` (never 0).
    static float FitScale(const Rect& area, Vec2 reference);

  private:
    Engine& engine_;
    Insets insets_;
    float bannerStrip_ = 0;
};

} // namespace tp
