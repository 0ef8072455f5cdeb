// GameFonts: the game's two typefaces, loaded once from the fonts compiled into the game.
//
// Display: Comfortaa Bold, rounded, for numbers, scores and titles. Text: Quicksand Bold, for small
// labels and prices. Both SIL OFL; their licences sit beside them in game/assets/fonts.
#pragma once
#include "engine/render/Font.hpp"

#include <memory>

namespace tp {

class GameFonts {
  public:
    /// The rounded display face (never null: the font is part of the build).
    static const std::shared_ptr<Font>& Display();
    /// The face for small text.
    static const std::shared_ptr<Font>& Text();
};

} // namespace tp
