#include "engine/render/RenderSystem.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/UiSystem.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tp {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Textures larger than this are painted at this size and scaled up: no sprite needs more.
constexpr int kMaxTextureSide = 4096;

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {
    // Interface art is sized by the canvas scale, which the interface module owns.
    engine_.Module<UiSystem>();
    CreateOffscreen(engine_.screenWidth(), engine_.screenHeight());
}

RenderSystem::~RenderSystem() {
    DestroyTextures();
    DestroyOffscreen();
}

void RenderSystem::CreateOffscreen(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error(std::string("render: no offscreen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
}

void RenderSystem::DestroyOffscreen() {
    if (!surface_) return;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

void RenderSystem::DestroyTextures() {
    for (auto& [s, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures_.clear();
    if (ribbon_) SDL_DestroyTexture(ribbon_);
    ribbon_ = nullptr;
    if (auto* ui = engine_.FindModule<UiSystem>()) ui->ReleaseTextures();
    generated_ = false;
}

void RenderSystem::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them.
    DestroyTextures();
    DestroyOffscreen();
    if (renderer)
        renderer_ = renderer;
    else
        CreateOffscreen(engine_.screenWidth(), engine_.screenHeight());
}

void RenderSystem::OnScreenResized(int width, int height) {
    DestroyTextures();
    if (surface_) {
        DestroyOffscreen();
        CreateOffscreen(width, height);
    }
}

float RenderSystem::pixelsPerWorldUnit() const {
    Camera* cam = Camera::main();
    if (!cam || cam->orthographicSize <= 0) return 0;
    return float(engine_.screenHeight()) / (2 * cam->orthographicSize);
}

float RenderSystem::pixelsPerReferencePixel() const {
    return engine_.Module<UiSystem>().scale();
}

float RenderSystem::ScaleFor(const Sprite& s) const {
    return s.units == Sprite::Units::World ? pixelsPerWorldUnit() : pixelsPerReferencePixel();
}

bool RenderSystem::PixelSize(const Sprite& s, float scale, int& w, int& h) {
    if (!s.paint || scale <= 0) return false;
    float detail = s.detail > 0 ? s.detail : 1;
    w = std::clamp(int(std::lround(s.size.x * scale * detail)), 1, kMaxTextureSide);
    h = std::clamp(int(std::lround(s.size.y * scale * detail)), 1, kMaxTextureSide);
    return true;
}

bool RenderSystem::Upload(const Sprite& s, Entry& e, float scale, const Bitmap& bitmap, int w, int h) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = {};
    e.scale = scale;
    if (!renderer_) return false;
    if (bitmap.width != w || bitmap.height != h ||
        bitmap.pixels.size() != std::size_t(w) * std::size_t(h) * 4) {
        Log::Error("render: painter of " + s.name + " changed the image's size");
        return false;
    }
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.texture) {
        Log::Error("render: no texture for " + s.name + ": " + SDL_GetError());
        return false;
    }
    SDL_UpdateTexture(e.texture, nullptr, bitmap.pixels.data(), w * 4);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    e.w = w, e.h = h;
    return true;
}

bool RenderSystem::Paint(const Sprite& s, Entry& e, float scale) {
    int w = 0, h = 0;
    if (!PixelSize(s, scale, w, h)) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e = {};
        e.scale = scale;
        return false;
    }
    Bitmap bitmap(w, h);
    s.paint(bitmap);
    return Upload(s, e, scale, bitmap, w, h);
}

void RenderSystem::GenerateTextures() {
    struct Job {
        const Sprite* sprite;
        float scale;
        int w = 0, h = 0;
        Bitmap bitmap;
    };
    std::vector<Job> jobs;
    for (const Sprite* s : Sprite::All()) {
        Job j;
        j.sprite = s, j.scale = ScaleFor(*s);
        if (PixelSize(*s, j.scale, j.w, j.h)) j.bitmap = Bitmap(j.w, j.h);
        jobs.push_back(std::move(j));
    }
    // Painting is pure computation on each sprite's own image: spread it over the
    // cores (one core paints the game's art in about 100 ms at 1080 x 1920).
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();)
            if (jobs[i].w > 0) jobs[i].sprite->paint(jobs[i].bitmap);
    };
    unsigned threads = 1;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
#endif
    threads = std::min<unsigned>(threads, unsigned(std::max<std::size_t>(1, jobs.size())));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (Job& j : jobs) {
        Entry& e = textures_[j.sprite];
        if (j.w > 0) {
            Upload(*j.sprite, e, j.scale, j.bitmap, j.w, j.h);
        } else {
            if (e.texture) SDL_DestroyTexture(e.texture);
            e = {};
            e.scale = j.scale;
        }
    }
    generated_ = true;
}

SDL_Texture* RenderSystem::TextureOf(const Sprite* sprite, int* w, int* h) {
    if (!sprite) return nullptr;
    Entry& e = textures_[sprite];
    float scale = ScaleFor(*sprite);
    // A zoom change of more than a percent makes the art soft: paint it again.
    if (!e.texture || std::abs(e.scale - scale) > 0.01f * scale) Paint(*sprite, e, scale);
    if (w) *w = e.w;
    if (h) *h = e.h;
    return e.texture;
}

void RenderSystem::OnLateFrame(float) {
    double now = engine_.clock().Now();
    for (TrailRenderer* t : engine_.FindObjectsOfType<TrailRenderer>())
        if (t->enabled()) t->Tick(now);
}

void RenderSystem::BeginView(const Camera* cam) {
    viewW_ = float(engine_.screenWidth());
    viewH_ = float(engine_.screenHeight());
    ppu_ = cam && cam->orthographicSize > 0 ? viewH_ / (2 * cam->orthographicSize) : 0;
    camPos_ = cam ? cam->transform().position() : Vec3{};
    camAngle_ = cam ? cam->transform().eulerAngles().z : 0;
    camCos_ = std::cos(camAngle_ * kDegToRad);
    camSin_ = std::sin(camAngle_ * kDegToRad);
}

RenderSystem::Point RenderSystem::WorldToRender(Vec3 world) const {
    // The camera's rotation turns the picture the other way.
    float dx = world.x - camPos_.x, dy = world.y - camPos_.y;
    float rx = camCos_ * dx + camSin_ * dy, ry = -camSin_ * dx + camCos_ * dy;
    return {viewW_ * 0.5f + rx * ppu_, viewH_ * 0.5f - ry * ppu_};
}

void RenderSystem::DrawSprite(const SpriteRenderer& r) {
    int tw = 0, th = 0;
    SDL_Texture* tex = TextureOf(r.sprite, &tw, &th);
    if (!tex) return;
    const Transform& t = r.transform();
    Vec3 scale = t.lossyScale();
    float w = r.sprite->size.x * scale.x * ppu_, h = r.sprite->size.y * scale.y * ppu_;
    bool flipX = (w < 0) != r.flipX, flipY = h < 0;
    w = std::abs(w), h = std::abs(h);
    if (w < 0.01f || h < 0.01f) return;
    Point p = WorldToRender(t.position());
    float reach = w + h; // generous: cull only what is clearly off screen
    if (p.x + reach < 0 || p.x - reach > viewW_ || p.y + reach < 0 || p.y - reach > viewH_) return;
    Color c{r.color.r * r.materialColor.r, r.color.g * r.materialColor.g, r.color.b * r.materialColor.b,
            r.color.a * r.materialColor.a};
    if (c.a <= 0) return;
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    Vec2 pivot = r.sprite->pivot;
    float px = (flipX ? 1 - pivot.x : pivot.x) * w, py = (flipY ? pivot.y : 1 - pivot.y) * h;
    SDL_FRect dst{p.x - px, p.y - py, w, h};
    float angle = -(t.eulerAngles().z - camAngle_); // SDL turns clockwise, y down
    angle = std::remainder(angle, 360.0f);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (std::abs(angle) < 0.01f && !flip) {
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    } else {
        SDL_FPoint centre{px, py};
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, &centre, SDL_RendererFlip(flip));
    }
}

SDL_Texture* RenderSystem::RibbonTexture() {
    if (ribbon_) return ribbon_;
    // A soft profile across the ribbon: opaque core, edges fading over a quarter
    // of the width each side, so the ribbon's sides are smooth at any width.
    constexpr int kH = 64;
    std::vector<std::uint8_t> px(std::size_t(2) * kH * 4);
    for (int y = 0; y < kH; ++y) {
        float v = (float(y) + 0.5f) / kH;
        float edge = std::min(v, 1 - v) * 4; // 0 at the sides, 1 a quarter in
        float a = std::clamp(edge, 0.0f, 1.0f);
        a = a * a * (3 - 2 * a);
        for (int x = 0; x < 2; ++x) {
            std::uint8_t* q = &px[(std::size_t(y) * 2 + std::size_t(x)) * 4];
            q[0] = q[1] = q[2] = 255;
            q[3] = Byte(a);
        }
    }
    ribbon_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 2, kH);
    if (!ribbon_) return nullptr;
    SDL_UpdateTexture(ribbon_, nullptr, px.data(), 2 * 4);
    SDL_SetTextureBlendMode(ribbon_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(ribbon_, SDL_ScaleModeLinear);
    return ribbon_;
}

void RenderSystem::DrawTrail(const TrailRenderer& t) {
    const auto& pts = t.points();
    if (pts.empty() || t.time <= 0) return;
    double now = engine_.clock().Now();
    auto& path = trailPath_;
    path.clear();
    for (const auto& p : pts)
        path.push_back({p.position, std::clamp(float((now - p.bornAt) / t.time), 0.0f, 1.0f)});
    Vec2 head = t.transform().position().xy();
    if (t.emitting && !((path.back().pos - head).Length() < 1e-4f)) path.push_back({head, 0});
    if (path.size() < 2) return;
    SDL_Texture* tex = RibbonTexture();
    if (!tex) return;
    auto& v = trailVertices_;
    v.clear();
    for (std::size_t i = 0; i < path.size(); ++i) {
        Vec2 a = path[i == 0 ? 0 : i - 1].pos, b = path[i + 1 < path.size() ? i + 1 : i].pos;
        Vec2 d = b - a;
        float len = d.Length();
        Vec2 n = len > 1e-6f ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
        float width = t.startWidth + (t.endWidth - t.startWidth) * path[i].age;
        Color c = Color::Lerp(t.startColor, t.endColor, path[i].age);
        SDL_Color sc{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        float u = float(i) / float(path.size() - 1);
        Vec2 l = path[i].pos + n * (width * 0.5f), r = path[i].pos - n * (width * 0.5f);
        Point pl = WorldToRender(l), pr = WorldToRender(r);
        v.push_back({{pl.x, pl.y}, sc, {u, 0}});
        v.push_back({{pr.x, pr.y}, sc, {u, 1}});
    }
    auto& idx = trailIndices_;
    idx.clear();
    for (int i = 0; i + 1 < int(path.size()); ++i) {
        int a = i * 2;
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void RenderSystem::OnRender() {
    if (!renderer_ || !drawing) return;
    Camera* cam = Camera::main();
    BeginView(cam);
    if (!generated_) GenerateTextures();
    Color bg = cam ? cam->backgroundColor : Color::Hex(0x0b2740);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    if (!cam || ppu_ <= 0) return;

    auto& items = drawList_;
    items.clear();
    std::size_t serial = 0;
    engine_.ForEachObject([&](GameObject& o) {
        if (o.IsDestroyed() || !o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (s->sprite) items.push_back({s->sortingOrder, serial++, s, nullptr});
            } else if (auto* t = dynamic_cast<const TrailRenderer*>(c.get())) {
                items.push_back({t->sortingOrder, serial++, nullptr, t});
            }
        }
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
    for (const DrawItem& it : items) {
        if (it.sprite)
            DrawSprite(*it.sprite);
        else
            DrawTrail(*it.trail);
    }
}

Bitmap RenderSystem::ReadPixels() const {
    Bitmap out;
    if (!renderer_) return out;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return out;
    out = Bitmap(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), w * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame: ") + SDL_GetError());
        return Bitmap{};
    }
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return out;
}

bool RenderSystem::SaveScreenshot(const std::string& path) const {
    Bitmap b = ReadPixels();
    if (b.width == 0) return false;
    if (!stbi_write_png(path.c_str(), b.width, b.height, 4, b.pixels.data(), b.width * 4)) {
        Log::Error("render: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace tp
