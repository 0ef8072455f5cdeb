// Interface widgets on a canvas.
//
// The canvas is laid out on a 1080 x 1920 reference and scaled to the screen,
// inside its safe area. A RectTransform places a widget relative to its parent
// rect: anchors (fractions of the parent), a pivot, a position and a size in
// reference pixels. Widgets are drawn after the world, in hierarchy order.
//   Button  pressable flag, onClick handlers (bound with arguments set with the scene)
//   Image   sprite, colour, fill amount
//   Text    text, font size (reference pixels), alignment, colour
// A press on a widget does not hide the touch from the game's own touch polling.
// UiSystem.hpp lays them out, presses and draws them.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/render/Sprite.hpp"

#include <functional>
#include <string>
#include <vector>

namespace tp {

/// Marks the root of an interface tree; widgets below it are laid out on its reference.
class Canvas final : public Component {
  public:
    Vec2 referenceSize{1080, 1920};
    int sortingOrder = 0;
    bool overBannerStrip = false; ///< a root laid out over the whole safe area, the banner's strip too
    void OnEnable() override;
};

class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;    ///< reference pixels from the anchor point to the pivot
    Vec2 sizeDelta{100, 100}; ///< reference pixels (added to the anchors' span)
    /// A backdrop's own picture and press area go on past the safe area to the screen's edges wherever its
    /// rect reaches the safe area's edge (under a notch, a gesture bar); its children are laid out as
    /// without it.
    bool bleed = false;
};

class Image final : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1; ///< 0..1
    bool raycastTarget = true;
};

class Text final : public Component {
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 48; ///< reference pixels
    Color color{1, 1, 1, 1};
    Align alignment = Align::Center;
    enum class Font { Display, Body } font = Font::Display;
    bool raycastTarget = true; ///< blocks presses to what lies below, as an Image does
};

class Button final : public Component {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    /// A press released on the button: runs the handlers if the button is pressable.
    void Press();
    bool pressed() const { return pressed_; }

  private:
    friend class UiSystem;
    bool pressed_ = false;
};

} // namespace tp
