// TextDrawer: lines of text on SDL's renderer, from a Font's glyph atlases.
//
// Each atlas rung the font bakes becomes one texture (kept until Release), so a
// label whose size changes every frame costs no texture uploads once its few
// rungs exist. Text is laid out on one line per '\n', centred vertically on the
// given point, tinted by colour modulation. Fonts are the faces installed with
// Font::Install (kept apart from Widgets.hpp, whose Image is another class).
// Most labels show the same text at the same size frame after frame: each
// line's layout is kept and laid out again only when its text, size,
// alignment or font changes.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Font.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace tp {

class Font;

class TextDrawer {
  public:
    enum class Align { Left, Center, Right };
    enum class Face { Display, Body };
    ~TextDrawer();
    /// Draws `text` at `px` pixels per em; `x` is the left end, centre or right end by `align`,
    /// `centreY` the vertical middle of the block (render pixels, y down); `angle` degrees clockwise.
    void Draw(SDL_Renderer* r, Face face, std::string_view text, float px, Align align, float x,
              float centreY, Color color, float angle = 0);
    /// Width of the widest line, pixels.
    static float Measure(Face face, std::string_view text, float px);
    /// Height of the block of lines as Draw sets it, from the first line's ascent to the last one's descent.
    static float BlockHeight(Face face, std::string_view text, float px);
    void Release();

  private:
    SDL_Texture* AtlasTexture(SDL_Renderer* r, const Font& font, int atlasSize);
    const Font::Line& LayoutOf(const Font& font, std::string_view line, float px, Font::Align align);
    std::map<std::pair<const Font*, int>, SDL_Texture*> textures_;

    struct LayoutKey {
        const Font* font;
        float px;
        Font::Align align;
        std::string text;
    };
    struct LayoutKeyView {
        const Font* font;
        float px;
        Font::Align align;
        std::string_view text;
    };
    struct LayoutLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            // Both texts as views: libc++ and older libstdc++ do not compare a string with a view in a tuple.
            std::string_view at = a.text, bt = b.text;
            return std::tie(a.font, a.px, a.align, at) < std::tie(b.font, b.px, b.align, bt);
        }
    };
    std::map<LayoutKey, Font::Line, LayoutLess> layouts_;
    std::uint64_t layoutsInstalls_ = 0; ///< Font::Installs() when layouts_ was filled
};

} // namespace tp
