// TextureCache: every registered Sprite painted into a texture on one renderer.
//
// A sprite's texture is painted at a scale (pixels per nominal unit, times the
// sprite's `detail`), and painted again when it is asked for at a scale more
// than a percent off (a zoom change makes the art soft). PaintAll paints every
// registered sprite at once, spread over worker threads where there are any:
// each painter runs on its own image, so painters must not share mutable state.
//
// A picture a later frame will need can be painted ahead (Prepaint), a band of rows at a time within a
// frame's budget (PaintAhead), where the sprite can be painted so (Sprite::paintRows): the frame that
// first draws it then only uploads it. The picture is the one Find would paint.
//
// On a software renderer an entry keeps the image it was painted from, the
// source of its variants: copies scaled and tinted once (SDL's own linear
// scaling and modulation, so the picture is the one SDL would draw), made for a
// size and tint asked for in two frames running (large untinted pictures at
// once), each with the Coverage that lets it be drawn in opaque and blended
// rectangles.
//
//     TextureCache cache;
//     cache.Use(renderer, software);
//     if (TextureCache::Entry* e = cache.Find(sprite, scale)) SDL_RenderCopy(renderer, e->texture, ...);
//     cache.Clear(); // before the renderer goes: textures belong to it
#pragma once

#include "engine/render/Coverage.hpp"
#include "engine/render/Sprite.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace tp {

class TextureCache {
  public:
    /// A texture's copy at another size and tint (software renderers).
    struct Variant {
        int w = 0, h = 0;
        std::uint32_t tint = ~0u;       ///< colour and alpha modulation baked in, bytes R G B A
        SDL_Texture* texture = nullptr; ///< owned, except the first variant: the entry's own texture
        Coverage cover;
        std::uint64_t used = 0; ///< frame it was last drawn in
    };
    /// A size and tint asked for once: it gets a variant when asked for in the next frame too.
    struct Wish {
        int w, h;
        std::uint32_t tint;
        std::uint64_t frame;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float scale = 0;                  ///< pixels per nominal unit it was painted for
        bool opaque = false;              ///< every pixel alpha 255
        std::vector<std::uint8_t> pixels; ///< software renderers: the painted image, source of variants
        std::vector<Variant> variants;
        std::vector<Wish> wishes;
        std::uint64_t painted = 0; ///< which painting the texture holds (a number never reused)
    };

    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// Textures are made on `renderer` from now on (null: none are); `software` keeps the images for
    /// variants.
    void Use(SDL_Renderer* renderer, bool software);
    /// Paints every registered sprite, each at the scale `scaleOf` gives it.
    void PaintAll(const std::function<float(const Sprite&)>& scaleOf);
    /// The sprite's entry painted for `scale` (painted now if it is missing or stale); null without a
    /// texture.
    Entry* Find(const Sprite* sprite, float scale);
    /// The entry's copy at this size and tint, made now if it is due; null: draw the texture itself.
    /// `frame` counts drawn frames; `screen` is the view's area in pixels.
    Variant* VariantFor(Entry& e, int w, int h, std::uint32_t tint, std::uint64_t frame, double screen);
    /// Queues the sprite to be painted ahead for `scale`; nothing if it holds that size already or cannot
    /// be painted in bands. The next Find that needs that size takes the picture.
    void Prepaint(const Sprite* sprite, float scale);
    /// Paints queued pictures for about `ms` milliseconds (at least one band); true while some remain.
    bool PaintAhead(double ms);
    /// True while a picture of the sprite is queued or painted ahead and not yet taken; `finished`: and
    /// wholly painted.
    bool HasAhead(const Sprite* sprite, bool* finished = nullptr) const;
    /// Destroys every texture (before their renderer goes).
    void Clear();

  private:
    static void Release(Entry& e);
    static bool PixelSize(const Sprite& s, float scale, int& w, int& h);
    bool Upload(const Sprite& s, Entry& e, float scale, Bitmap&& bitmap, int w, int h);
    bool Paint(const Sprite& s, Entry& e, float scale);
    bool MakeVariant(Entry& e, int w, int h, std::uint32_t tint, std::uint64_t frame);

    struct Ahead {
        const Sprite* sprite;
        int w, h;
        Bitmap bitmap; ///< premultiplied until finished
        int row = 0;   ///< rows [0, row) are painted
        bool finished = false;
        double msPerRow = 0; ///< measured on the last band
    };
    // The picture painted ahead for this sprite at this size, completed now if it is not finished; false
    // if there is none.
    bool TakeAhead(const Sprite& s, int w, int h, Bitmap& out);

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    std::map<const Sprite*, Entry> entries_;
    std::uint64_t paints_ = 0;
    std::vector<Ahead> ahead_;
};

} // namespace tp
