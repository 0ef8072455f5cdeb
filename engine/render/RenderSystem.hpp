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
// so headless runs need no video driver at all.
//
// Textures: every registered Sprite is painted into a texture at the pixel
// size it covers on screen (world sprites: nominal size times the camera's
// pixels per world unit; interface sprites: nominal size times the canvas
// scale; times the sprite's `detail`). That happens on the first frame, when
// the screen's size changes, and when the camera's zoom changes by more than
// a percent. Painters run on worker threads (each on its own image), so they
// must not share mutable state. Tints use texture colour and alpha modulation.
//
//     auto& render = engine.Module<RenderSystem>();   // offscreen when headless
//     engine.Step(60);
//     render.SaveScreenshot("frame.png");
#pragma once

#include "engine/object/Engine.hpp"
#include "engine/render/Sprite.hpp"

#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace tp {

class Camera;
class SpriteRenderer;
class TrailRenderer;

class RenderSystem : public tp::Module {
  public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;
    int Order() const override { return 100; }
    void OnLateFrame(float seconds) override;
    void OnRender() override;
    void OnScreenResized(int width, int height) override;

    /// Draws into `renderer` from now on (owned by the caller); null returns to the offscreen target.
    void AttachRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return renderer_; }
    /// False: frames update but draw nothing (the steps a fast-forwarding window does not show).
    bool drawing = true;
    bool offscreen() const { return surface_ != nullptr; }

    /// Paints every registered sprite into a texture for the current screen and camera.
    void GenerateTextures();
    /// The sprite's texture (painted now if it is missing or stale); its size in pixels goes to w, h.
    SDL_Texture* TextureOf(const Sprite* sprite, int* w = nullptr, int* h = nullptr);
    /// Screen pixels per world unit through the main camera (0 without one).
    float pixelsPerWorldUnit() const;
    /// Screen pixels per reference pixel of the interface canvas.
    float pixelsPerReferencePixel() const;

    /// The last drawn frame as RGBA8, rows top to bottom (alpha forced opaque).
    Bitmap ReadPixels() const;
    /// Writes the last drawn frame as PNG. Call after Frame and before the backend presents.
    bool SaveScreenshot(const std::string& path) const;

    /// Point of the world (z ignored) in SDL's render coordinates (pixels, y down).
    struct Point {
        float x, y;
    };
    Point WorldToRender(Vec3 world) const;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float scale = 0; ///< pixels per nominal unit it was painted for
    };
    void CreateOffscreen(int width, int height);
    void DestroyTextures();
    void DestroyOffscreen();
    float ScaleFor(const Sprite& s) const;
    static bool PixelSize(const Sprite& s, float scale, int& w, int& h);
    bool Upload(const Sprite& s, Entry& e, float scale, const Bitmap& bitmap, int w, int h);
    bool Paint(const Sprite& s, Entry& e, float scale);
    void DrawSprite(const SpriteRenderer& r);
    void DrawTrail(const TrailRenderer& t);
    SDL_Texture* RibbonTexture();
    void BeginView(const Camera* cam);

    Engine& engine_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; ///< offscreen target, when no window renderer is attached
    std::map<const Sprite*, Entry> textures_;
    SDL_Texture* ribbon_ = nullptr;
    bool generated_ = false;
    // The view of the current frame.
    float viewW_ = 0, viewH_ = 0, ppu_ = 0, camCos_ = 1, camSin_ = 0, camAngle_ = 0;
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
    std::vector<DrawItem> drawList_;
    std::vector<TrailPoint> trailPath_;
    std::vector<SDL_Vertex> trailVertices_;
    std::vector<int> trailIndices_;
};

} // namespace tp
