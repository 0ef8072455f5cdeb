// Art: the registry of every sprite the game draws, each a painter that renders it at any pixel size.
//
// Nothing is stored as a bitmap: at start and whenever the screen size changes the renderer walks
// `Art::Sprites()`, turns each nominal size into pixels (`PixelSize`) and calls `Art::Render`, which
// paints a fresh image and hands it back in straight alpha, ready for an SDL texture with
// SDL_BLENDMODE_BLEND. Names and sizes are the art direction's (docs/art.md):
//
// - play-field sprites are in world units (the field is about 80 x 142; bubble sprites are 11 across,
//   their body 9.5, the rest glow; the ball sprite is 5.5 with a 4-unit body);
// - interface sprites are in pixels of the 1080 x 1920 reference canvas.
//
// `detail` < 1 marks smooth art (the backgrounds) that is painted at that fraction of its on-screen pixel
// size and scaled up by the GPU: it looks the same and keeps start-up cheap.
#pragma once
#include "engine/render/Pixmap.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

enum class ArtUnits { World, Reference };

struct ArtSprite {
    std::string name;
    float width = 0, height = 0; ///< nominal size, in `units`
    ArtUnits units = ArtUnits::World;
    float detail = 1; ///< fraction of the on-screen pixel size to paint at
    /// Paints into a transparent, premultiplied image of whatever size it is given.
    std::function<void(Pixmap&)> paint;
};

class Art {
  public:
    /// Every sprite, in a stable order.
    static const std::vector<ArtSprite>& Sprites();
    /// The sprite of that name, or null.
    static const ArtSprite* Find(std::string_view name);
    /// Pixel size to paint a sprite at, given the screen's pixels per world unit and per reference pixel
    /// (`detail` applied; at least 1 x 1).
    static void PixelSize(const ArtSprite& sprite, float pxPerWorldUnit, float pxPerReferencePx, int& w,
                          int& h);
    /// Paints the sprite at w x h and converts it to straight alpha.
    static Pixmap Render(const ArtSprite& sprite, int w, int h);
    /// Puts every sprite into the engine's sprite registry (Sprite::Register) and installs the game's
    /// fonts as the interface's Display and Body faces. Call once at start, before the first frame.
    static void Register();
    /// Every sprite rendered for a screen (same order as Sprites()), spread over `threads` threads
    /// (0: one per core; always 1 where the platform has no threads).
    static std::vector<Pixmap> RenderAll(float pxPerWorldUnit, float pxPerReferencePx, unsigned threads = 0);
};

} // namespace tp
