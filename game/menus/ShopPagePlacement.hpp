// ShopPagePlacement: reads and places a shop page by its centre in screen pixels (origin lower-left), the
// space the pages' targets are given in, whatever the canvas's scale. The page's pivot is its centre.
#pragma once

#include "engine/core/Math.hpp"

namespace tp {

class GameObject;

/// Which side a page rests on and the screen size it was placed for. A page placed for another size (its
/// first showing, a resize, a turned phone) is put again at its resting place on the screen it is on now,
/// so the pages never keep a layout made for another shape.
struct ShopPageRest {
    bool next = false; ///< the last press was the next-button
    int width = -1, height = -1;
    /// True when the screen is not the one the page was last placed for.
    bool Stale() const;
    /// Records the current screen as the one the page is placed for.
    void Placed();
};

struct ShopPagePlacement {
    /// Screen pixels: the page's centre now.
    static Vec3 Get(GameObject& page);
    /// Moves the page's centre to a screen point (pixels).
    static void Set(GameObject& page, Vec3 screen);
};

} // namespace tp
