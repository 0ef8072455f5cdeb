// The art direction's palette (docs/art.md lists the same values with their uses).
#pragma once
#include "engine/render/Rgba.hpp"

#include <array>

namespace tp {

namespace palette {

// Water and light.
constexpr Rgba Abyss = Rgba::Hex(0x0B1E3A);
constexpr Rgba DeepTeal = Rgba::Hex(0x0E4C6B);
constexpr Rgba Lagoon = Rgba::Hex(0x1C8DA6);
constexpr Rgba Foam = Rgba::Hex(0xE8FBFF);
constexpr Rgba White = Rgba::Hex(0xFFFFFF);
// Things on the sea floor.
constexpr Rgba Sand = Rgba::Hex(0xE9C990);
constexpr Rgba SandShadow = Rgba::Hex(0xB98A57);
constexpr Rgba Bronze = Rgba::Hex(0xC07A3A);
constexpr Rgba BronzeLight = Rgba::Hex(0xF2B878);
constexpr Rgba BronzeDark = Rgba::Hex(0x6E3F1C);
constexpr Rgba Pearl = Rgba::Hex(0xF6F1FA);
constexpr Rgba PearlShade = Rgba::Hex(0xC9BFD8);
constexpr Rgba Gold = Rgba::Hex(0xFFD35C);
constexpr Rgba GoldDeep = Rgba::Hex(0xC98A12);
// Chains and warnings.
constexpr Rgba Steel = Rgba::Hex(0xA9BCD0);
constexpr Rgba SteelDark = Rgba::Hex(0x4A5D73);
constexpr Rgba Danger = Rgba::Hex(0xFF4D5E);
constexpr Rgba DangerDark = Rgba::Hex(0x8A1022);
// Ice.
constexpr Rgba IceRim = Rgba::Hex(0xF0FEFF);
constexpr Rgba IceCore = Rgba::Hex(0x9FDDEE);
constexpr Rgba IceDeep = Rgba::Hex(0x4FA8C8);
// Interface.
constexpr Rgba Panel = Rgba::Hex(0x12355A);
constexpr Rgba PanelTop = Rgba::Hex(0x184470);
constexpr Rgba PanelEdge = Rgba::Hex(0x5FC7E0);
constexpr Rgba ButtonTop = Rgba::Hex(0x179484);
constexpr Rgba ButtonBottom = Rgba::Hex(0x0B5A50);
constexpr Rgba ButtonLip = Rgba::Hex(0x073E37);
constexpr Rgba ButtonPressed = Rgba::Hex(0x0A5148);
constexpr Rgba ButtonDisabled = Rgba::Hex(0x5B6B7A);
constexpr Rgba Ink = Rgba::Hex(0x0B1E3A);

/// A numbered bubble's colours: a bright rim that glows and a deep core behind the white numeral.
struct BubbleTint {
    Rgba rim, core;
};
/// Values 1 (cool) to 9 (warm); element 0 is value 1. Every core keeps a contrast of at least 4.5 : 1 with
/// the white numeral.
constexpr std::array<BubbleTint, 9> Bubbles = {{
    {Rgba::Hex(0x7FE3FF), Rgba::Hex(0x0F5FA8)}, // 1 blue
    {Rgba::Hex(0x6FF0E0), Rgba::Hex(0x0B7272)}, // 2 teal
    {Rgba::Hex(0x8CF5A8), Rgba::Hex(0x13774A)}, // 3 sea green
    {Rgba::Hex(0xD4F56A), Rgba::Hex(0x56720E)}, // 4 lime
    {Rgba::Hex(0xFFE066), Rgba::Hex(0x7F5A00)}, // 5 gold
    {Rgba::Hex(0xFFB347), Rgba::Hex(0x9A4A00)}, // 6 amber
    {Rgba::Hex(0xFF8A5C), Rgba::Hex(0xA63A12)}, // 7 orange
    {Rgba::Hex(0xFF6B57), Rgba::Hex(0xA8281A)}, // 8 coral red
    {Rgba::Hex(0xFF6FB5), Rgba::Hex(0x9A1050)}, // 9 hot pink
}};

} // namespace palette

} // namespace tp
