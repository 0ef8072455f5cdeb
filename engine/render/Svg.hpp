// Svg: rasterises SVG text of our own into an Pixmap through SDL2_image (nanosvg underneath).
//
// nanosvg renders radial gradients given in fractions (cx="0.35") flat: write them with
// gradientUnits="userSpaceOnUse" and absolute coordinates. The drawing is scaled to fit w x h keeping its
// aspect ratio, anchored at the top-left corner. The result is premultiplied, like everything the
// rasteriser draws, so it can be layered with Raster::DrawImage or uploaded after ToStraight().
#pragma once
#include "engine/render/Pixmap.hpp"

#include <string_view>

namespace tp {

class Svg {
  public:
    /// The drawing at w x h pixels; an empty Pixmap if the text is not an SVG nanosvg can read.
    static Pixmap Rasterise(std::string_view svg, int w, int h);
};

} // namespace tp
