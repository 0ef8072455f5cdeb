#include "game/assets/GameFonts.hpp"

#include "game/assets/EmbeddedAssets.hpp"

#include <cstdio>
#include <cstdlib>

namespace tp {

namespace {
std::shared_ptr<Font> Load(const char* path) {
    auto font = Font::FromMemory(EmbeddedAsset(path));
    if (!font) {
        // The bytes are compiled in; failing here means a broken build, not bad input.
        std::fprintf(stderr, "tidepop: embedded font %s is missing or unreadable\n", path);
        std::abort();
    }
    return font;
}
} // namespace

const std::shared_ptr<Font>& GameFonts::Display() {
    static const std::shared_ptr<Font> font = Load("fonts/Comfortaa-Bold.ttf");
    return font;
}

const std::shared_ptr<Font>& GameFonts::Text() {
    static const std::shared_ptr<Font> font = Load("fonts/Quicksand-Bold.ttf");
    return font;
}

} // namespace tp
