// Coverage: where an RGBA image is opaque, where it is see-through and where it is empty.
//
// The image is cut into square tiles; each tile is empty (every alpha 0),
// opaque (every alpha 255) or blended (anything else). Neighbouring tiles of
// one kind merge into rectangles: along a row of tiles first, then a rectangle
// grows downwards while the row below has the same span. The software
// renderer then copies opaque rectangles without blending and skips the empty
// ones, which is most of a large, mostly clear picture.
//
//     Coverage c = Coverage::Of(pixels, w, h);
//     for (const Coverage::Rect& r : c.opaque) ...   // pixels of the image
#pragma once

#include <cstdint>
#include <vector>

namespace tp {

struct Coverage {
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0; ///< pixels, rows top to bottom
        bool operator==(const Rect&) const = default;
    };
    std::vector<Rect> opaque;  ///< every pixel alpha 255
    std::vector<Rect> blended; ///< what is neither opaque nor empty
    /// True when one opaque rectangle is the whole image.
    bool whole = false;

    /// The coverage of w x h RGBA8 pixels (alpha the fourth byte), in tiles of `tile` pixels.
    static Coverage Of(const std::uint8_t* rgba, int w, int h, int tile = 32);
};

} // namespace tp
