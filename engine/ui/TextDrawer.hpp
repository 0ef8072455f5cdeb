// TextDrawer: lines of text on SDL's renderer, from a Font's glyph atlases.
//
// Each atlas rung the font bakes becomes one texture (kept until Release), so a
// label whose size changes every frame costs no texture uploads once its few
// rungs exist. Text is laid out on one line per '\n', centred vertically on the
// given point, tinted by colour modulation. Fonts are the faces installed with
// Font::Install (kept apart from Widgets.hpp, whose Image is another class).
#pragma once

#include "engine/core/Math.hpp"

#include <map>
#include <string_view>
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
    std::map<std::pair<const Font*, int>, SDL_Texture*> textures_;
};

} // namespace tp
