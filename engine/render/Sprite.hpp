// Sprites: named pictures drawn at the device's pixel size.
//
// A Sprite is a name, a nominal size and a painter. No bitmap is stored: the
// drawing module calls the painter to fill a texture of the size the sprite
// covers on screen when the game starts and whenever the window's size changes,
// so sprites are crisp at any density. Sprites live in a process-wide registry
// (game/assets registers the game's art); components refer to them by pointer.
#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

/// An RGBA8 image, straight alpha, rows top to bottom.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; ///< width * height * 4
    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}
};

using Painter = std::function<void(Bitmap& target)>;
/// Paints rows [y0, y1) of a picture into `target`, which has the whole picture's size; other rows stay.
using RowPainter = std::function<void(Bitmap& target, int y0, int y1)>;

struct Sprite {
    enum class Units { World, Reference };
    std::string name;
    Vec2 size{1, 1};        ///< nominal size: world units (field art) or reference pixels (interface art)
    Vec2 pivot{0.5f, 0.5f}; ///< fraction of the size, from the lower-left corner
    Painter paint;          ///< fills an image of any size with the picture
    /// Optional, for painting ahead a few rows a frame: `paintRows` over every row, then `finish` once,
    /// give what `paint` gives.
    RowPainter paintRows;
    Painter finish;
    Units units = Units::World; ///< what `size` is measured in
    float detail = 1; ///< fraction of the on-screen pixel size to paint at (smooth art can be scaled up)

    static const Sprite* Register(Sprite s);
    static const Sprite* Find(std::string_view name);
    static std::vector<const Sprite*> All();
};

} // namespace tp
