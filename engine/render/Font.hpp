// Font: TrueType text through stb_truetype: glyph atlases, measuring, one-line layout and drawing.
//
//     auto font = Font::FromMemory(bytes);       // our own shipped fonts only: stb_truetype is not
//     Font::Line line = font->Layout("128", 70, Font::Align::Center);   // hardened against hostile files
//     const Pixmap& atlas = font->Atlas(line.atlasSize);  // upload once per atlasSize, draw line.quads
//
// Sizes are the em size in pixels. Atlases are baked for printable ASCII at a ladder of sizes 12 % apart
// (each size is served by the next larger rung and scaled down at most that much), so a label whose size
// changes every frame reuses a handful of atlases instead of baking one per frame. Layout positions come
// from the font's own metrics at the exact size, so measurements do not depend on the rung. Sizes above
// 160 px are scaled up from the 160 px rung (a bigger atlas would cost megabytes for little gain).
// Atlas images are straight alpha: white, with the glyph coverage in alpha; tint them when drawing.
// Characters outside printable ASCII are drawn as '?'. Safe to use from several threads (atlases are
// baked on demand under a lock, and a baked atlas never changes).
#pragma once
#include "engine/render/Paint.hpp"
#include "engine/render/Pixmap.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class Raster;

class Font {
  public:
    enum class Align { Left, Center, Right };
    /// One glyph of a laid-out line: where it goes and where it is in the atlas.
    struct Quad {
        float x0, y0, x1, y1; ///< destination in pixels, relative to the line's anchor and baseline (y down)
        int sx, sy, sw, sh;   ///< source rectangle in the atlas, pixels
    };
    struct Line {
        std::vector<Quad> quads;
        float width = 0;   ///< advance width in pixels
        float left = 0;    ///< x of the line's start relative to the anchor (0, -width/2 or -width)
        int atlasSize = 0; ///< the atlas rung the quads refer to (Atlas(atlasSize))
    };

    /// The faces the interface draws with; the game installs its fonts into them at start.
    enum class Face { Display, Body };
    static void Install(Face face, std::shared_ptr<Font> font);
    /// Installs so far: a cache of lines laid out by an installed font is stale once this changes.
    static std::uint64_t Installs();
    /// The installed font of a face, or null if none is installed.
    static const Font* Get(Face face);

    /// Parses a TrueType font (the bytes are copied). Null if the data is not a font.
    static std::shared_ptr<Font> FromMemory(std::span<const uint8_t> ttf);
    /// Reads and parses a font file. Null if unreadable or not a font.
    static std::shared_ptr<Font> FromFile(const std::string& path);
    ~Font();

    /// Distance from the baseline up to the top of tall glyphs, pixels at size px.
    float Ascent(float px) const;
    /// Distance from the baseline down to the bottom of descenders (positive), pixels at size px.
    float Descent(float px) const;
    /// Baseline-to-baseline distance, pixels at size px.
    float LineHeight(float px) const;
    /// Height of the digit '0' above the baseline, pixels at size px (for centring numerals).
    float DigitHeight(float px) const;
    /// Advance width of the text in pixels at size px, kerning included.
    float Measure(std::string_view utf8, float px) const;
    /// Lays out one line anchored at x = 0 on the baseline: its left end, centre or right end at the anchor.
    Line Layout(std::string_view utf8, float px, Align align = Align::Left) const;
    /// The atlas of rung `atlasSize` (baked on first use).
    const Pixmap& Atlas(int atlasSize) const;
    /// The rung that serves size px.
    static int AtlasSizeFor(float px);
    /// Draws a line through the rasteriser: size, anchor x and baseline in the raster's design units.
    void Draw(Raster& r, std::string_view utf8, float size, float x, float baselineY, Align align,
              const Paint& paint) const;

  private:
    struct Baked;
    Font() = default;
    const Baked& Bake(int size) const;
    static std::vector<uint32_t> Decode(std::string_view utf8);

    std::vector<uint8_t> data;
    struct Info;
    std::unique_ptr<Info> info;
    mutable std::mutex bakeLock;
    mutable std::map<int, std::unique_ptr<Baked>> atlases;
};

} // namespace tp
