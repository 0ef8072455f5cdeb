// WidgetBuilder: the calls every interface is built from, with one set of defaults.
//
//     GameObject& title = ui::Widget(s, panel, "Title", {0.5f, 1}, {0, -130}, {900, 120});
//     ui::AddText(title, "Pick a clam", 80);                        // white, Display face, centred
//     ui::AddImage(ui::Backdrop(s, root, "Dim"), nullptr, dim, ui::Presses::Take);
//     ui::AddButton(close, [this] { Close(); });
//
// Each call creates one object or adds one component, in the order it is made: a scene built with it has
// exactly the objects and the hierarchy order its calls spell out.
//
// The defaults, the same for every caller:
//   - a widget's pivot is its centre; Stretch fills its parent with no margin, Backdrop as well and on
//     past the safe area (RectTransform::bleed);
//   - an image or a text is white and lets presses through to what lies below: it takes them (hides
//     what lies below) only when the caller passes Presses::Take;
//   - a text is in the Display face, centred;
//   - a button is pressable, with the handler given (none when empty).
#pragma once

#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

#include <functional>
#include <string>

namespace tp {

class GameObject;
class Scene;

namespace ui {

/// Whether an image or a text takes the presses on it (Image and Text raycastTarget).
enum class Presses { PassThrough, Take };

/// A widget between two anchor points of its parent (fractions of its rect), `pos` reference pixels
/// from them to its pivot, `size` added to their span.
GameObject& Rect(Scene& s, GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                 Vec2 size, Vec2 pivot = {0.5f, 0.5f});
/// A widget whose centre sits `pos` reference pixels from one anchor point of its parent.
GameObject& Widget(Scene& s, GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size);
/// A widget that fills its parent.
GameObject& Stretch(Scene& s, GameObject& parent, std::string name);
/// A widget that fills its parent and goes on under the notch and the gesture bar: a screen's backdrop.
GameObject& Backdrop(Scene& s, GameObject& parent, std::string name);

/// A picture (null: a plain rect of the colour).
Image& AddImage(GameObject& o, const Sprite* sprite, Color color = {1, 1, 1, 1},
                Presses presses = Presses::PassThrough);
/// A text of `fontSize` reference pixels.
Text& AddText(GameObject& o, std::string text, float fontSize, Color color = {1, 1, 1, 1},
              Text::Font font = Text::Font::Display, Text::Align align = Text::Align::Center,
              Presses presses = Presses::PassThrough);
/// A pressable button; `onClick`, when given, runs on each press.
Button& AddButton(GameObject& o, std::function<void()> onClick = {});

} // namespace ui
} // namespace tp
