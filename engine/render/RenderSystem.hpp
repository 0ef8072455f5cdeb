// RenderSystem: draws each frame on SDL2's renderer.
//
// One frame (OnRender): clear to the main camera's background colour, draw
// every enabled SpriteRenderer and TrailRenderer on an active object in
// sortingOrder (then creation order) through the main camera (its position
// and z rotation included, so a shake shows), then the interface canvas
// (UiSystem, which draws after this module). The backend presents.
//
// Targets: a window's renderer (AttachRenderer, not owned), or, when none is
// attached, an offscreen software renderer on a surface of the screen's size,
// so headless runs need no video driver at all. The surface is made when it is
// first drawn on, never for a window that attaches its renderer before that (a
// screen-sized surface would grow a page's heap for good).
//
// Motion between ticks: the simulation runs in fixed ticks, and a frame that
// falls between two ticks draws every sprite and trail that far from where
// its object was after the tick before to where it is now (Engine's
// drawFraction), so a 90 or 120 Hz display shows even motion. An object that
// is new, was not drawn in the tick before, or whose dynamic body (its own or
// a parent's) code has set in place since the last physics step, is drawn
// where it is, never slid there.
//
// Textures: every registered Sprite is painted into a texture at the pixel
// size it covers on screen (world sprites: nominal size times the camera's
// pixels per world unit; interface sprites: nominal size times the canvas
// scale; times the sprite's `detail`). That happens on the first frame, when
// the screen's size changes, and when the camera's zoom changes by more than
// a percent. Painters run on worker threads (each on its own image), so they
// must not share mutable state. A build without threads (the web) paints each
// texture when it is first drawn instead. Tints use texture colour and alpha modulation.
// The textures live in a TextureCache; whoever else makes textures on renderer()
// (the interface's glyphs) drops them on onTexturesReleased.
//
// Software renderers (the headless target) blend every pixel on the CPU, and
// SDL's software path is slow when it scales, modulates or blends what need
// not be: so a texture drawn unturned at a size within a pixel of the one it
// was painted for is drawn at that size; an opaque texture is copied without
// blending; a picture hidden under an opaque full-screen one is not drawn.
// On a software renderer, a size or tint a texture is drawn at in two frames
// running gets a copy scaled and tinted once (kept while it is in use; SDL's
// own linear scaling, so the picture is the one SDL would draw), drawn in
// rectangles that skip its clear parts and copy its opaque parts (Coverage);
// large pictures get theirs at once. The bottom of a frame (the clear or an
// opaque full-view picture, and the pictures over it up to the first that
// changed) that is drawn as it was in the frame before is composited once into
// one opaque picture (the backdrop: the background and the rink, the field
// between rounds), copied in one go while it stays. A tilted camera on a software renderer
// draws the world untilted into a texture a little larger than the screen and
// turns that once, instead of turning every sprite.
//
//     auto& render = engine.Module<RenderSystem>();   // offscreen when headless
//     engine.Step(60);
//     render.SaveScreenshot("frame.png", error);
#pragma once

#include "engine/core/Signal.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace tp {

class Camera;
class ScreenArea;
class SpriteRenderer;
class TrailRenderer;

class RenderSystem : public tp::Module {
  public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    int Order() const override { return 100; }
    void OnInput() override;
    void OnLateFrame(float seconds) override;
    void OnRender() override;
    void OnScreenResized(int width, int height) override;

    /// Draws into `renderer` from now on (owned by the caller); null returns to the offscreen target.
    void AttachRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }
    /// False: frames update but draw nothing (the steps a fast-forwarding window does not show).
    bool drawing = true;
    bool offscreen() const { return surface_ != nullptr || (!renderer_ && !attached_); }
    /// False: every sprite goes to SDL as it comes (nothing skipped, cached or copied unblended), to compare.
    bool shortcuts = true;
    /// False: frames between two ticks show the latest tick's state as it is (to compare).
    bool interpolate = true;
    /// The world position `obj` is drawn at in this frame (see "Motion between ticks").
    Vec3 DrawnPosition(const GameObject& obj) const;

    /// Paints `sprite` ahead at `scale` (pixels per nominal unit: a camera's pixels per world unit for
    /// world art, pixelsPerReferencePixel() for the interface's), a band of rows at a time after each
    /// frame's drawing, within `paintAheadMs`: a scene about to start then finds its pictures painted.
    void PaintAhead(const Sprite* sprite, float scale);
    /// Milliseconds a frame may spend painting ahead.
    double paintAheadMs = 3;
    /// True while a picture of the sprite painted ahead waits to be drawn; `finished`: wholly painted.
    bool PaintedAhead(const Sprite* sprite, bool* finished = nullptr) const {
        return textures_.HasAhead(sprite, finished);
    }

    /// Paints every registered sprite into a texture for the current screen and camera.
    void GenerateTextures();
    /// The sprite's texture (painted now if it is missing or stale); its size in pixels goes to w, h.
    SDL_Texture* TextureOf(const Sprite* sprite, int* w = nullptr, int* h = nullptr);
    /// Draws the whole sprite, unturned, into a rectangle of render pixels (y down), tinted.
    void DrawRect(const Sprite* sprite, float x, float y, float w, float h, Color tint);
    /// Screen pixels per world unit through the main camera (0 without one).
    float pixelsPerWorldUnit() const;
    /// Screen pixels per reference pixel of the interface canvas (ScreenArea's scale).
    float pixelsPerReferencePixel() const;
    /// Every texture made on renderer() must go now (it is changing or going, or the screen's size changed).
    Signal<> onTexturesReleased;

    /// The last drawn frame as RGBA8, rows top to bottom (alpha forced opaque).
    Bitmap ReadPixels() const;
    /// Writes the last drawn frame as PNG. Call after Frame and before the backend presents.
    bool SaveScreenshot(const std::string& path, std::string& error) const;
    /// Writes RGBA pixels as a PNG file; false, with the reason, when the file is not whole (a full disk).
    static bool WritePng(const std::string& path, int width, int height, const void* rgba, int stride,
                         std::string& error);

    /// Point of the world (z ignored) in SDL's render coordinates (pixels, y down).
    struct Point {
        float x, y;
    };
    Point WorldToRender(Vec3 world) const;

  private:
    using Entry = TextureCache::Entry;
    using Variant = TextureCache::Variant;
    /// Where and how one sprite renderer draws this frame.
    struct Placed {
        Entry* entry = nullptr;
        float x = 0, y = 0, w = 0, h = 0; ///< render pixels, y down
        float angle = 0;                  ///< degrees clockwise
        float cx = 0, cy = 0;             ///< turning point, from the rectangle's corner
        int flip = 0;
        Color color;
    };
    void CreateOffscreen(int width, int height);
    /// The offscreen target, made now if nothing is attached and it is not made yet.
    void EnsureTarget();
    void Adopt(SDL_Renderer* renderer);
    void DestroyTextures();
    void DestroyOffscreen();
    float ScaleFor(const Sprite& s) const;
    Entry* EntryOf(const Sprite* sprite);
    bool Place(const SpriteRenderer& r, Placed& p);
    bool Covers(const Placed& p) const;
    void Draw(const Placed& p);
    void DrawFrame();
    /// A picture of the backdrop as it is drawn: the same key, the same pixels.
    struct Layer {
        const Entry* entry;
        std::uint64_t painted;
        float x, y, w, h, angle, cx, cy;
        int flip;
        std::uint32_t tint;
        bool operator==(const Layer&) const = default;
    };
    /// Draws the bottom of the frame from `first` (over a clear to `clear`, if given) through the
    /// backdrop where it can; the first item left to draw.
    std::size_t DrawBackdrop(std::size_t first, const Color* clear);
    void Put(Entry& e, const SDL_FRect& dst, Color c);
    void DrawCovered(const Variant& v, int x, int y);
    SDL_Texture* TiltTarget(float degrees, int& w, int& h);
    void DrawTrail(const TrailRenderer& t);
    SDL_Texture* RibbonTexture();
    void BeginView(const Camera* cam);
    void RecordMotion();
    /// Game seconds of the moment the frame shows (the latest tick's time, or a little before it).
    double DrawnTime() const;

    Engine& engine_;
    ScreenArea& area_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; ///< offscreen target, when no window renderer is attached
    bool attached_ = false;          ///< a window's renderer is attached
    bool software_ = false;          ///< the renderer blends on the CPU
    std::uint64_t frame_ = 0;        ///< drawn frames, for the variants' bookkeeping
    TextureCache textures_;
    SDL_Texture* ribbon_ = nullptr;
    SDL_Texture* tilt_ = nullptr; ///< software renderers: the untilted world of a tilted frame
    int tiltW_ = 0, tiltH_ = 0;
    std::vector<std::uint8_t> tiltPixels_; ///< offscreen: the untilted world, read back to be turned
    SDL_Texture* backdrop_ = nullptr;      ///< software renderers: the steady bottom of the frame
    int backdropW_ = 0, backdropH_ = 0;
    std::vector<Layer> backdropLayers_;   ///< what backdrop_ holds, bottom first (empty: nothing)
    std::vector<Layer> lastLayers_;       ///< the bottom of the frame before, for what stayed
    std::vector<Layer> layers_;           ///< this frame's
    std::vector<std::size_t> layerItems_; ///< the draw list's item of each of layers_
    bool generated_ = false;
    // The view of the current frame.
    float viewW_ = 0, viewH_ = 0, ppu_ = 0, camCos_ = 1, camSin_ = 0, camAngle_ = 0;
    float offX_ = 0, offY_ = 0; ///< the camera's rect centre from the view's centre, pixels, y down
    bool inView_ = false;       ///< inside OnRender: ppu_ is the main camera's
    Ref<Camera> frameCamera_;   ///< the main camera of the frame drawn last, until the next tick
    Vec3 camPos_;
    // Scratch kept between frames so that drawing allocates nothing once warm.
    struct DrawItem {
        int order;
        std::size_t serial;
        const SpriteRenderer* sprite;
        const TrailRenderer* trail;
    };
    struct TrailPoint {
        Vec2 pos;
        float age; ///< 0 at the head, 1 at the tail
    };
    /// Where a drawn object was after the last two ticks, by its id's index (a slot held by another
    /// generation, or not noted in the latest tick, stands for nothing).
    struct Motion {
        Vec3 before, after;
        std::uint64_t tick = 0;    ///< the tick `after` was taken in
        std::uint64_t version = 0; ///< the object's Transform::Version() when `after` was taken
        std::uint32_t generation = 0;
    };
    std::vector<Motion> motion_;
    std::vector<DrawItem> drawList_;
    std::vector<Placed> placed_;
    std::vector<TrailPoint> trailPath_;
    std::vector<SDL_Vertex> trailVertices_;
    std::vector<int> trailIndices_;
};

} // namespace tp
