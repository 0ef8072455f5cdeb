// UiSystem: lays out, hit-tests and draws the interface widgets (Widgets.hpp).
//
// Every active Canvas without a Canvas above it is a root. Its rect is the
// screen's safe area (the screen minus the insets set with SetSafeAreaInsets,
// screen pixels; desktop SDL has no safe-area query, so the backend or the
// game sets them). The canvas scale is "shrink to fit": reference pixels times
// min(safe width / 1080, safe height / 1920), so the whole 1080 x 1920
// reference always fits; on a taller screen (9:19.5) the canvas is 1080 wide
// and taller than 1920, on a wider one (3:4) 1920 high and wider than 1080.
// Anchors spread widgets over that rect, so layouts hold on every shape.
//
// A banner's strip (SetBannerStrip, reference pixels along the bottom of the
// safe area) is kept clear the same way: canvases lay out in the content area
// above it, all but one marked overBannerStrip (the banner's own).
//
// The areas and the scale are kept by ScreenArea, which the renderer reads too
// (it paints interface art at that scale); the calls here go to it.
//
// Layout (Unity's RectTransform rules): a widget's rect spans its anchors in
// the parent rect plus sizeDelta; anchoredPosition moves its pivot from the
// anchors' pivot point; the object's local scale scales it and its children
// about its pivot; local z rotation turns its own picture. Objects without a
// RectTransform fill their parent's rect.
//
// Drawing: canvases in sortingOrder, widgets in hierarchy order (parent, then
// children in order), after the world. A Button tints the Image on its own
// object by its normal, pressed or disabled colour. Text uses the faces
// installed with Font::Install (Display, Body); no face, no text drawn. A text that would leave its box
// (its widest line wider, or its lines taller) is drawn smaller, just small enough to fit: every shape
// and every string (a longer translation, a big number) stays inside the box it was given.
//
// Presses: a touch that begins and ends over the same Button (the topmost hit
// widget, or the nearest enabled Button above it) runs its handlers if the
// button is pressable. Hit widgets are Images and Texts with raycastTarget and
// Buttons. Touches are read, never consumed: the game's own touch polling
// sees every touch, pressed buttons included.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/ScreenArea.hpp"
#include "engine/ui/Widgets.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tp {

class RenderSystem;
class TextDrawer;

class UiSystem : public tp::Module {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    int Order() const override { return 200; } // after Input in OnInput, after the world in OnRender
    void OnInput() override;
    void OnRender() override;

    /// Screen rectangle, pixels, origin lower-left.
    using Rect = ScreenArea::Rect;
    /// Screen pixels kept free at each edge (notches, rounded corners, system bars).
    using Insets = ScreenArea::Insets;
    void SetSafeAreaInsets(Insets insets) { area_.SetSafeAreaInsets(insets); }
    Insets safeAreaInsets() const { return area_.safeAreaInsets(); }
    Rect safeArea() const { return area_.safeArea(); }
    /// Reference pixels (at the safe area's scale) along the bottom of the safe area kept for a banner.
    void SetBannerStrip(float referencePixels) { area_.SetBannerStrip(referencePixels); }
    float bannerStrip() const { return area_.bannerStrip(); }
    /// The safe area less the banner's strip: where the canvases (and the game's field) go.
    Rect contentArea() const { return area_.contentArea(); }
    /// Screen pixels per reference pixel in the content area.
    float scale() const { return area_.scale(); }

    /// Where a widget is on screen now (empty rect if it is not on an active canvas).
    Rect ScreenRect(const GameObject& widget);
    /// The topmost hit widget at a screen point, or null.
    GameObject* Raycast(Vec2 screen);
    /// The button a press at this point goes to (the hit widget's nearest enabled Button), or null.
    Button* ButtonAt(Vec2 screen);
    /// Pixels per em the widget's Text is drawn at now: its font size on this screen, made smaller where
    /// it would not fit its box. 0 when it has no Text or is not on an active canvas.
    float TextPixels(const GameObject& widget);

    /// A small line along the bottom of the safe area, over everything else, until it is set empty: for
    /// what the player should know but that belongs to no screen (progress that cannot be saved).
    void SetNotice(std::string text) { notice_ = std::move(text); }
    const std::string& notice() const { return notice_; }

    /// Forgets textures made by the renderer (it is going away or changing).
    void ReleaseTextures();

  private:
    struct Affine {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    };
    struct Node {
        GameObject* object;
        Rect screen;  ///< where it is drawn
        float scaleX; ///< screen pixels per layout pixel (local scales included)
        float scaleY;
        float angle; ///< degrees about z, summed through the canvas
        Vec2 pivot;  ///< screen point it turns about
    };
    void Layout();
    void Walk(GameObject& o, Rect local, Affine xf, float angle, bool isRoot);
    void DrawNode(RenderSystem& render, const Node& n);
    void DrawImage(RenderSystem& render, const Node& n, const Image& img, Color tint);
    void DrawText(RenderSystem& render, const Node& n, const Text& text);
    float FittedPixels(const Node& n, const Text& text) const;
    void DrawNotice(RenderSystem& render);

    Engine& engine_;
    ScreenArea& area_;
    float unit_ = 1;
    std::vector<Node> nodes_;
    std::map<int, Ref<Button>> pressedBy_; ///< finger id -> the button its touch began on
    /// The renderer's release hook holds it weakly: either module may go first.
    std::shared_ptr<TextDrawer> textDrawer_;
    RenderSystem* watched_ = nullptr; ///< the renderer whose release hook is connected
    std::string notice_;
};

} // namespace tp
