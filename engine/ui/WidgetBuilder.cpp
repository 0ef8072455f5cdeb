#include "engine/ui/WidgetBuilder.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"

#include <utility>

namespace tp::ui {

GameObject& Rect(Scene& s, GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos,
                 Vec2 size, Vec2 pivot) {
    GameObject& o = s.Create(std::move(name), &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
}

GameObject& Widget(Scene& s, GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
    return Rect(s, parent, std::move(name), anchor, anchor, pos, size);
}

GameObject& Stretch(Scene& s, GameObject& parent, std::string name) {
    return Rect(s, parent, std::move(name), {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

GameObject& Backdrop(Scene& s, GameObject& parent, std::string name) {
    GameObject& o = Stretch(s, parent, std::move(name));
    o.GetComponent<RectTransform>()->bleed = true;
    return o;
}

Image& AddImage(GameObject& o, const Sprite* sprite, Color color, Presses presses) {
    auto& i = o.AddComponent<Image>();
    i.sprite = sprite;
    i.color = color;
    i.raycastTarget = presses == Presses::Take;
    return i;
}

Text& AddText(GameObject& o, std::string text, float fontSize, Color color, Text::Font font,
              Text::Align align, Presses presses) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.font = font;
    t.alignment = align;
    t.raycastTarget = presses == Presses::Take;
    return t;
}

Button& AddButton(GameObject& o, std::function<void()> onClick) {
    auto& b = o.AddComponent<Button>();
    if (onClick) b.onClick.push_back(std::move(onClick));
    return b;
}

} // namespace tp::ui
