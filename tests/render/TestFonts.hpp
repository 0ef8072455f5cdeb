// Real fonts for the engine's text tests, read from the files the game ships (the engine's tests link no
// game code): a rounded display face and a body face, each loaded once.
#pragma once

#include "engine/render/Font.hpp"

#include <cstdlib>
#include <memory>
#include <string>

namespace tp::test {

inline std::shared_ptr<Font> LoadTestFont(const char* file) {
    auto font = Font::FromFile(std::string(TIDEPOP_SOURCE_DIR) + "/game/assets/fonts/" + file);
    if (!font) std::abort(); // the source tree is broken, not the code under test
    return font;
}

inline const std::shared_ptr<Font>& DisplayFont() {
    static const std::shared_ptr<Font> font = LoadTestFont("Comfortaa-Bold.ttf");
    return font;
}

inline const std::shared_ptr<Font>& TextFont() {
    static const std::shared_ptr<Font> font = LoadTestFont("Quicksand-Bold.ttf");
    return font;
}

} // namespace tp::test
