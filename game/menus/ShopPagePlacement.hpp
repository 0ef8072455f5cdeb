// ShopPagePlacement: reads and places a shop page by its centre in screen pixels (origin lower-left), the
// space the pages' targets are given in, whatever the canvas's scale. The page's pivot is its centre.
#pragma once

#include "engine/core/Math.hpp"

namespace tp {

class GameObject;

struct ShopPagePlacement {
    /// Screen pixels: the page's centre now.
    static Vec3 Get(GameObject& page);
    /// Moves the page's centre to a screen point (pixels).
    static void Set(GameObject& page, Vec3 screen);
};

} // namespace tp
