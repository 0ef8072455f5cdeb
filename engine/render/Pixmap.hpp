// Pixmap: an RGBA8 pixel buffer, rows top to bottom, bytes R, G, B, A in memory (SDL_PIXELFORMAT_RGBA32,
// the layout stb_image_write expects).
//
// While art is drawn the pixels are premultiplied (colour already multiplied by alpha): layers then blend
// with one multiply-add and soft edges never pick up dark fringes. Before an image becomes an SDL texture
// call `ToStraight()`: SDL's software renderer knows only straight alpha (SDL_BLENDMODE_BLEND), and
// colour/alpha modulation of straight textures is what the sprite renderer uses for tints. `ToStraight()`
// also spreads the colour of each visible pixel into its fully transparent neighbours, so bilinear
// filtering at the texture's edge does not darken it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tp {

class Pixmap {
  public:
    enum class Alpha { Premultiplied, Straight };

    Pixmap() = default;
    /// A transparent image of w x h pixels (negative sizes count as 0).
    Pixmap(int w, int h, Alpha alpha = Alpha::Premultiplied);
    /// An image of w x h pixels holding `pixels` (w * h * 4 bytes; resized to that if not).
    Pixmap(int w, int h, std::vector<uint8_t>&& pixels, Alpha alpha);

    int Width() const { return w; }
    int Height() const { return h; }
    bool Empty() const { return w == 0 || h == 0; }
    Alpha AlphaMode() const { return alpha; }
    /// Bytes per row (always Width() * 4).
    int Pitch() const { return w * 4; }
    uint8_t* Data() { return px.data(); }
    const uint8_t* Data() const { return px.data(); }
    /// Pointer to pixel (x, y); no bounds check.
    uint8_t* At(int x, int y) { return px.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
    const uint8_t* At(int x, int y) const { return px.data() + (static_cast<std::size_t>(y) * w + x) * 4; }
    /// Alpha of pixel (x, y), 0..255; 0 outside the image.
    int AlphaAt(int x, int y) const;

    /// Sets every pixel to transparent black.
    void Clear();
    /// Converts premultiplied pixels to straight alpha (no-op if already straight).
    void ToStraight();
    /// Converts straight pixels to premultiplied (no-op if already premultiplied).
    void ToPremultiplied();
    /// Rows [y0, y1) are the only ones a Raster draws into from now on (all rows by default): a picture
    /// painted band by band, each band a call of the same painter, comes out as if painted in one go,
    /// since every pixel's value depends on that pixel alone. Pixels written directly are not clipped.
    void SetRows(int y0, int y1) { rows0 = y0, rows1 = y1; }
    int RowsBegin() const { return rows0 < 0 ? 0 : rows0; }
    int RowsEnd() const { return rows1 < h ? rows1 : h; }

    /// Moves the pixels out (for a Bitmap or a texture upload); the image is empty afterwards.
    std::vector<uint8_t> TakePixels();

  private:
    int w = 0, h = 0;
    int rows0 = 0, rows1 = 1 << 30;
    Alpha alpha = Alpha::Premultiplied;
    std::vector<uint8_t> px;
};

} // namespace tp
