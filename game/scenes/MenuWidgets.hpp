// The game's interface palette and its widgets on top of the engine's builder (engine/ui/WidgetBuilder.hpp):
// pictures of the game's art, labels and the menus' buttons, in pixels of the 1080 x 1920 reference canvas.
#pragma once

#include "engine/object/Scene.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/WidgetBuilder.hpp"
#include "engine/ui/Widgets.hpp"

#include <functional>
#include <string>

namespace tp::menu {

// The smallest side of anything a finger presses: 48 dp on a phone 360 dp wide, the narrowest common
// width, where a reference pixel is a screen pixel at 1080 wide (3 px a dp) and 1440 wide (4 px a dp).
inline constexpr float kFingerSize = 144;

// The interface's palette, for every screen and the play scene's interface alike: the art's colours
// (game/assets/Palette.hpp) as widget tints.
inline const Color kWhite{1, 1, 1, 1};
inline const Color kGold = Color::Hex(0xFFD35C);
inline const Color kFoam = Color::Hex(0xE8FBFF);
inline const Color kAbyss = Color::Hex(0x0B1E3A);
inline const Color kEdge = Color::Hex(0x5FC7E0);
inline const Color kDanger = Color::Hex(0xFF4D5E);

/// An interface copy of a field sprite (nominal size in reference pixels), so it is painted sharp at the
/// size the interface shows it; "ui_" + the field sprite's name. Null without the art.
inline const Sprite* InterfaceSprite(const std::string& of, Vec2 size) {
    std::string name = "ui_" + of;
    if (const Sprite* s = Sprite::Find(name)) return s;
    const Sprite* src = Sprite::Find(of);
    if (!src || src->units == Sprite::Units::Reference) return src;
    Sprite copy = *src;
    copy.name = std::move(name);
    copy.size = size;
    copy.units = Sprite::Units::Reference;
    copy.detail = 1;
    return Sprite::Register(std::move(copy));
}

// The widgets themselves come from the engine's builder, with its defaults: presses pass through unless
// Presses::Take is asked for; texts are white, Display, centred.
using ui::AddText;
using ui::Backdrop;
using ui::Presses;
using ui::Stretch;
using ui::Widget;

/// An image of a sprite by name, as ui::AddImage; field sprites are taken as their interface copies.
inline Image& AddImage(GameObject& o, const char* sprite, Color color = kWhite,
                       Presses presses = Presses::PassThrough) {
    return ui::AddImage(o, InterfaceSprite(sprite, {300, 300}), color, presses);
}

/// A label that lets presses through to what lies below.
inline Text& Label(Scene& s, GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                   std::string text, float fontSize, Color color = kWhite,
                   Text::Font font = Text::Font::Display, Text::Align align = Text::Align::Center) {
    return AddText(Widget(s, parent, std::move(name), anchor, pos, size), std::move(text), fontSize, color,
                   font, align);
}

/// A picture that lets presses through.
inline Image& Picture(Scene& s, GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                      const char* sprite, Color color = kWhite) {
    return AddImage(Widget(s, parent, std::move(name), anchor, pos, size), sprite, color);
}

/// A pill button (520 x 170 art) with a label; `onClick` runs on a press.
inline Button& PillButton(Scene& s, GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                          std::string label, float fontSize, std::function<void()> onClick) {
    GameObject& o = Widget(s, parent, std::move(name), anchor, pos, size);
    AddImage(o, "button", kWhite, Presses::Take);
    Button& b = ui::AddButton(o, std::move(onClick));
    Label(s, o, "Label", {0.5f, 0.5f}, {0, 6}, {size.x - 40, size.y - 30}, std::move(label), fontSize);
    return b;
}

/// A round icon button (170 x 170 art).
inline Button& RoundButton(Scene& s, GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, float size,
                           const char* icon, std::function<void()> onClick) {
    GameObject& o = Widget(s, parent, std::move(name), anchor, pos, {size, size});
    AddImage(o, "button_round", kWhite, Presses::Take);
    Button& b = ui::AddButton(o, std::move(onClick));
    Picture(s, o, "Icon", {0.5f, 0.5f}, {0, 4}, {size * 0.58f, size * 0.58f}, icon);
    return b;
}

} // namespace tp::menu
