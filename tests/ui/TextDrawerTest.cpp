#include "engine/ui/TextDrawer.hpp"

#include "engine/render/Font.hpp"
#include "tests/render/TestFonts.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace tp;

namespace {

// A small software canvas: what a TextDrawer draws there, as bytes.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 120, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Canvas() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> Draw(TextDrawer& d, const std::string& text, float px,
                                   TextDrawer::Align align = TextDrawer::Align::Center) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        d.Draw(renderer, TextDrawer::Face::Display, text, px, align, 160, 60, Color{1, 1, 1, 1});
        SDL_RenderFlush(renderer);
        auto* p = static_cast<const std::uint8_t*>(surface->pixels);
        return {p, p + std::size_t(surface->pitch) * surface->h};
    }
};

// What a drawer that has laid nothing out yet draws.
std::vector<std::uint8_t> Fresh(Canvas& c, const std::string& text, float px,
                                TextDrawer::Align align = TextDrawer::Align::Center) {
    TextDrawer d;
    return c.Draw(d, text, px, align);
}

} // namespace

// A drawer keeps each line's layout from frame to frame: a label whose text, size or alignment changes,
// or a font installed in place of another, must still be drawn as a drawer seeing it for the first time.
TEST(TextDrawer, KeptLayoutsFollowTheTextItsSizeAlignmentAndFont) {
    Font::Install(Font::Face::Display, test::DisplayFont());
    Canvas c;
    ASSERT_TRUE(c.renderer);
    TextDrawer kept;
    struct Case {
        std::string text;
        float px;
        TextDrawer::Align align;
    };
    const Case cases[] = {
        {"128", 40, TextDrawer::Align::Center}, {"128", 40, TextDrawer::Align::Center}, // the same again
        {"129", 40, TextDrawer::Align::Center}, {"128", 46, TextDrawer::Align::Center},
        {"128", 40, TextDrawer::Align::Left},   {"Best\n128", 30, TextDrawer::Align::Right},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.Draw(kept, k.text, k.px, k.align), Fresh(c, k.text, k.px, k.align))
            << k.text << " " << k.px;
    EXPECT_NE(c.Draw(kept, "128", 40), c.Draw(kept, "129", 40));

    // Another font in the display face: the kept lines of the old one no longer fit it.
    Font::Install(Font::Face::Display, test::TextFont());
    const auto other = c.Draw(kept, "128", 40);
    EXPECT_EQ(other, Fresh(c, "128", 40));
    Font::Install(Font::Face::Display, test::DisplayFont());
    EXPECT_NE(other, c.Draw(kept, "128", 40));
    EXPECT_EQ(c.Draw(kept, "128", 40), Fresh(c, "128", 40));
}

// Widths are kept too (labels are fitted to their boxes every frame): each must be the font's own
// measure of that text at that size, in whichever font is installed now.
TEST(TextDrawer, KeptWidthsFollowTheTextItsSizeAndFont) {
    Font::Install(Font::Face::Display, test::DisplayFont());
    auto direct = [](std::string_view text, float px) {
        const Font* f = Font::Get(Font::Face::Display);
        float w = 0;
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
            w = std::max(w, f->Measure(text.substr(start, nl - start), px));
        return std::max(w, f->Measure(text.substr(start), px));
    };
    const std::pair<std::string, float> cases[] = {
        {"128", 40}, {"128", 40}, {"1288", 40}, {"128", 46}, {"Best\n12800", 30}, {"Best\n12800", 30},
    };
    for (const auto& [text, px] : cases)
        EXPECT_EQ(TextDrawer::Measure(TextDrawer::Face::Display, text, px), direct(text, px))
            << text << " " << px;
    EXPECT_GT(TextDrawer::Measure(TextDrawer::Face::Display, "1288", 40),
              TextDrawer::Measure(TextDrawer::Face::Display, "128", 40));

    const float display = TextDrawer::Measure(TextDrawer::Face::Display, "Wide words", 40);
    Font::Install(Font::Face::Display, test::TextFont());
    const float other = TextDrawer::Measure(TextDrawer::Face::Display, "Wide words", 40);
    EXPECT_EQ(other, direct("Wide words", 40));
    EXPECT_NE(other, display);
    Font::Install(Font::Face::Display, test::DisplayFont());
    EXPECT_EQ(TextDrawer::Measure(TextDrawer::Face::Display, "Wide words", 40), display);
}
