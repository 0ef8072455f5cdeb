#include "engine/render/RenderSystem.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ScreenArea.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Turn.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tp {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kPaintAllAtOnce = true;
#else
constexpr bool kPaintAllAtOnce = false;
#endif

Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Tint(Color c) {
    return std::uint32_t(Byte(c.r)) << 24 | std::uint32_t(Byte(c.g)) << 16 | std::uint32_t(Byte(c.b)) << 8 |
           Byte(c.a);
}

// A size within a pixel of the one the art was painted for is that size: SDL's software renderer
// would otherwise scale the whole texture by a fraction of a pixel.
float Snap(float size, float painted) {
    return std::abs(size - painted) < 1 ? painted : size;
}
} // namespace

// Interface art is sized by the canvas scale, which ScreenArea keeps for the interface and for us.
RenderSystem::RenderSystem(Engine& engine) : engine_(engine), area_(engine.Module<ScreenArea>()) {}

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
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
    Adopt(r);
}

void RenderSystem::EnsureTarget() {
    if (!renderer_ && !attached_ && !surface_) CreateOffscreen(engine_.screenWidth(), engine_.screenHeight());
}

void RenderSystem::Adopt(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    textures_.Use(renderer_, software_);
}

void RenderSystem::DestroyOffscreen() {
    if (!surface_) return;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    Adopt(nullptr);
    surface_ = nullptr;
}

void RenderSystem::DestroyTextures() {
    textures_.Clear();
    if (ribbon_) SDL_DestroyTexture(ribbon_);
    ribbon_ = nullptr;
    if (tilt_) SDL_DestroyTexture(tilt_);
    tilt_ = nullptr;
    tiltW_ = tiltH_ = 0;
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropW_ = backdropH_ = 0;
    backdropLayers_.clear();
    lastLayers_.clear();
    onTexturesReleased.Emit();
    generated_ = false;
}

void RenderSystem::AttachRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them.
    DestroyTextures();
    DestroyOffscreen();
    attached_ = renderer != nullptr;
    Adopt(renderer); // null: the offscreen target, made when next drawn on
}

void RenderSystem::OnScreenResized(int width, int height) {
    DestroyTextures();
    if (surface_) {
        DestroyOffscreen();
        CreateOffscreen(width, height);
    }
}

float RenderSystem::pixelsPerWorldUnit() const {
    // The interface, drawn after the world, has world-sized art too: the frame's camera serves it
    // (the search for the main camera goes through every object).
    Camera* cam = frameCamera_.Get();
    if (!cam || !cam->isActiveAndEnabled()) cam = Camera::main();
    if (!cam || cam->orthographicSize <= 0) return 0;
    return cam->pixelHeight() / (2 * cam->orthographicSize);
}

float RenderSystem::pixelsPerReferencePixel() const {
    return area_.scale();
}

float RenderSystem::ScaleFor(const Sprite& s) const {
    if (s.units != Sprite::Units::World) return pixelsPerReferencePixel();
    // Within a frame the view's scale is known: no search for the main camera per sprite.
    return inView_ ? ppu_ : pixelsPerWorldUnit();
}

void RenderSystem::GenerateTextures() {
    EnsureTarget();
    textures_.PaintAll([this](const Sprite& s) { return ScaleFor(s); });
    generated_ = true;
}

RenderSystem::Entry* RenderSystem::EntryOf(const Sprite* sprite) {
    return sprite ? textures_.Find(sprite, ScaleFor(*sprite)) : nullptr;
}

SDL_Texture* RenderSystem::TextureOf(const Sprite* sprite, int* w, int* h) {
    EnsureTarget();
    Entry* e = EntryOf(sprite);
    if (w) *w = e ? e->w : 0;
    if (h) *h = e ? e->h : 0;
    return e ? e->texture : nullptr;
}

void RenderSystem::DrawCovered(const Variant& v, int x, int y) {
    SDL_SetTextureColorMod(v.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(v.texture, 255);
    int vw = int(viewW_), vh = int(viewH_);
    auto copy = [&](const std::vector<Coverage::Rect>& rects, SDL_BlendMode mode) {
        if (rects.empty()) return;
        SDL_SetTextureBlendMode(v.texture, mode);
        for (const Coverage::Rect& r : rects) {
            SDL_Rect src{r.x, r.y, r.w, r.h}, dst{x + r.x, y + r.y, r.w, r.h};
            if (dst.x >= vw || dst.y >= vh || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) continue;
            SDL_RenderCopy(renderer_, v.texture, &src, &dst);
        }
    };
    copy(v.cover.opaque, SDL_BLENDMODE_NONE);
    copy(v.cover.blended, SDL_BLENDMODE_BLEND);
}

void RenderSystem::Put(Entry& e, const SDL_FRect& dst, Color c) {
    std::uint32_t tint = Tint(c);
    Uint8 alpha = Uint8(tint & 255);
    if (alpha == 0) return;
    if (software_ && shortcuts) {
        // Whole pixels, cut as SDL's software renderer cuts them.
        int x = int(dst.x), y = int(dst.y), w = int(dst.w), h = int(dst.h);
        if (w <= 0 || h <= 0 || x >= int(viewW_) || y >= int(viewH_) || x + w <= 0 || y + h <= 0) return;
        if (Variant* v = textures_.VariantFor(e, w, h, tint, frame_, double(viewW_) * viewH_))
            return DrawCovered(*v, x, y);
    }
    bool copy = shortcuts && e.opaque && alpha == 255;
    SDL_SetTextureBlendMode(e.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(e.texture, Uint8(tint >> 24), Uint8(tint >> 16), Uint8(tint >> 8));
    SDL_SetTextureAlphaMod(e.texture, alpha);
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
}

void RenderSystem::DrawRect(const Sprite* sprite, float x, float y, float w, float h, Color tint) {
    Entry* e = EntryOf(sprite);
    if (!e || w <= 0 || h <= 0) return;
    float scale = ScaleFor(*sprite);
    float sw = Snap(w, std::round(sprite->size.x * scale)), sh = Snap(h, std::round(sprite->size.y * scale));
    SDL_FRect dst{x + (w - sw) * 0.5f, y + (h - sh) * 0.5f, sw, sh};
    Put(*e, dst, tint);
}

void RenderSystem::OnInput() {
    // A tick may change cameras: the next frame finds its own.
    frameCamera_.Reset();
}

void RenderSystem::OnLateFrame(float) {
    RecordMotion();
}

namespace {
// Code put the object's dynamic body (or a parent's) somewhere since the last physics step.
bool PutInPlace(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        auto* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->enabled() && rb->bodyType == BodyType::Dynamic && rb->placedByCode()) return true;
    }
    return false;
}
} // namespace

void RenderSystem::RecordMotion() {
    // One pass over the objects per tick: trails take their new points, and whatever draws has where it
    // is noted (a trail's points and the notes read only transforms, so neither waits on the other).
    if (!interpolate) motion_.clear();
    double now = engine_.clock().Now();
    std::uint64_t tick = engine_.clock().Frame();
    engine_.ForEachObject([&](GameObject& o) {
        if (o.IsDestroyed() || !o.activeInHierarchy()) return;
        bool drawn = false;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* t = ComponentAs<TrailRenderer>(c.get()))
                t->Tick(now), drawn = true;
            else if (ComponentAs<SpriteRenderer>(c.get()))
                drawn = true;
        }
        if (!drawn || !interpolate) return;
        ObjectId id = o.Id();
        if (id.index >= motion_.size()) motion_.resize(std::size_t(id.index) + 1);
        Motion& m = motion_[id.index];
        bool fresh = m.generation != id.generation;
        if (fresh) m = Motion{}, m.generation = id.generation;
        std::uint64_t version = o.transform().Version();
        // Noted in the tick before (a note older than that stands for nothing).
        bool seen = !fresh && m.tick + 1 == tick;
        m.tick = tick;
        // Its Transform and its parents' unchanged since the tick before: it is where it was, and is
        // drawn there (what stands still costs no position worked out through its parents).
        if (seen && version == m.version) {
            m.before = m.after;
            return;
        }
        Vec3 at = o.transform().position();
        m.before = seen && !PutInPlace(o) ? m.after : at;
        m.after = at;
        m.version = version;
    });
}

Vec3 RenderSystem::DrawnPosition(const GameObject& obj) const {
    Vec3 now = obj.transform().position();
    if (!interpolate) return now;
    ObjectId id = obj.Id();
    // Not seen by the latest tick, or moved since (between frames): drawn where it is.
    if (id.index >= motion_.size()) return now;
    const Motion& m = motion_[id.index];
    if (m.generation != id.generation || m.tick != engine_.clock().Frame()) return now;
    double f = engine_.drawFraction();
    if (f >= 1 || m.after.x != now.x || m.after.y != now.y) return now;
    return Vec3::Lerp(m.before, m.after, float(f));
}

double RenderSystem::DrawnTime() const {
    double back = interpolate ? (1 - engine_.drawFraction()) * engine_.config().fixedStepSeconds : 0;
    return engine_.clock().Now() - back;
}

void RenderSystem::BeginView(const Camera* cam) {
    viewW_ = float(engine_.screenWidth());
    viewH_ = float(engine_.screenHeight());
    ppu_ = cam && cam->orthographicSize > 0 ? cam->pixelHeight() / (2 * cam->orthographicSize) : 0;
    // The view is fitted to the camera's rect; its centre need not be the screen's.
    offX_ = offY_ = 0;
    if (cam) {
        Vec2 o = cam->pixelOrigin();
        offX_ = o.x + cam->pixelWidth() * 0.5f - viewW_ * 0.5f;
        offY_ = viewH_ * 0.5f - (o.y + cam->pixelHeight() * 0.5f);
    }
    camPos_ = cam ? cam->transform().position() : Vec3{};
    camAngle_ = cam ? cam->transform().eulerAngles().z : 0;
    camCos_ = std::cos(camAngle_ * kDegToRad);
    camSin_ = std::sin(camAngle_ * kDegToRad);
}

RenderSystem::Point RenderSystem::WorldToRender(Vec3 world) const {
    // The camera's rotation turns the picture the other way.
    float dx = world.x - camPos_.x, dy = world.y - camPos_.y;
    float rx = camCos_ * dx + camSin_ * dy, ry = -camSin_ * dx + camCos_ * dy;
    return {viewW_ * 0.5f + offX_ + rx * ppu_, viewH_ * 0.5f + offY_ - ry * ppu_};
}

bool RenderSystem::Place(const SpriteRenderer& r, Placed& p) {
    Entry* e = EntryOf(r.sprite);
    if (!e) return false;
    const Transform& t = r.transform();
    Vec3 scale = t.lossyScale();
    float w = r.sprite->size.x * scale.x * ppu_, h = r.sprite->size.y * scale.y * ppu_;
    bool flipX = (w < 0) != r.flipX, flipY = h < 0;
    w = std::abs(w), h = std::abs(h);
    if (w < 0.01f || h < 0.01f) return false;
    Point at = WorldToRender(DrawnPosition(r.gameObject()));
    float reach = w + h; // generous: cull only what is clearly off screen
    if (at.x + reach < 0 || at.x - reach > viewW_ || at.y + reach < 0 || at.y - reach > viewH_) return false;
    Color c{r.color.r * r.materialColor.r, r.color.g * r.materialColor.g, r.color.b * r.materialColor.b,
            r.color.a * r.materialColor.a};
    if (c.a <= 0) return false;
    float angle = -(t.eulerAngles().z - camAngle_); // SDL turns clockwise, y down
    angle = std::remainder(angle, 360.0f);
    if (std::abs(angle) < 0.01f) {
        w = Snap(w, std::round(r.sprite->size.x * ppu_));
        h = Snap(h, std::round(r.sprite->size.y * ppu_));
        angle = 0;
    }
    Vec2 pivot = r.sprite->pivot;
    float px = (flipX ? 1 - pivot.x : pivot.x) * w, py = (flipY ? pivot.y : 1 - pivot.y) * h;
    p = {e,  at.x - px, at.y - py,
         w,  h,         angle,
         px, py,        (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0),
         c};
    return true;
}

bool RenderSystem::Covers(const Placed& p) const {
    // Opaque, unturned and over every pixel of the view (also once cut to whole pixels).
    if (!p.entry->opaque || p.angle != 0 || Byte(p.color.a) != 255) return false;
    if (p.x > 0 || p.y > 0 || p.x + p.w < viewW_ || p.y + p.h < viewH_) return false;
    return int(p.x) <= 0 && int(p.y) <= 0 && int(p.x) + int(p.w) >= int(viewW_) &&
           int(p.y) + int(p.h) >= int(viewH_);
}

void RenderSystem::Draw(const Placed& p) {
    SDL_FRect dst{p.x, p.y, p.w, p.h};
    if (p.angle == 0 && !p.flip) return Put(*p.entry, dst, p.color);
    SDL_Texture* tex = p.entry->texture;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, Byte(p.color.r), Byte(p.color.g), Byte(p.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(p.color.a));
    SDL_FPoint centre{p.cx, p.cy};
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, p.angle, &centre, SDL_RendererFlip(p.flip));
}

std::size_t RenderSystem::DrawBackdrop(std::size_t first, const Color* clear) {
    auto& layers = layers_;
    layers.clear();
    std::vector<std::size_t>& at = layerItems_;
    at.clear();
    int vw = int(viewW_), vh = int(viewH_);
    constexpr std::size_t kClear = ~std::size_t(0);
    // Nothing covers the view (a tilted one, larger than the screen): the clear is the bottom layer.
    if (clear) {
        layers.push_back({nullptr, 0, 0, 0, float(vw), float(vh), 0, 0, 0, 0, Tint(*clear)});
        at.push_back(kClear);
    }
    // Up to the first trail; a sprite that draws nothing (off the view, clear) is no layer.
    for (std::size_t i = first; i < drawList_.size() && drawList_[i].sprite; ++i) {
        const Placed& p = placed_[i];
        if (!p.entry) continue;
        layers.push_back(
            {p.entry, p.entry->painted, p.x, p.y, p.w, p.h, p.angle, p.cx, p.cy, p.flip, Tint(p.color)});
        at.push_back(i);
    }
    auto draw = [&](std::size_t n) {
        if (at[n] != kClear) return Draw(placed_[at[n]]);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Byte(clear->r), Byte(clear->g), Byte(clear->b), 255);
        SDL_RenderClear(renderer_);
    };
    // Drawn as it comes, when nothing is kept.
    auto plain = [&] {
        if (clear) draw(0);
        return first;
    };
    if (backdrop_ && (backdropW_ != vw || backdropH_ != vh)) {
        // Another view (a tilted frame's is larger): what was kept no longer fits.
        SDL_DestroyTexture(backdrop_);
        backdrop_ = nullptr;
        backdropW_ = backdropH_ = 0;
        backdropLayers_.clear();
        lastLayers_.clear();
    }
    auto common = [&](const std::vector<Layer>& a) {
        std::size_t n = 0;
        while (n < a.size() && n < layers.size() && a[n] == layers[n]) ++n;
        return n;
    };
    std::size_t steady = common(lastLayers_), held = backdropLayers_.size();
    if (common(backdropLayers_) < held) held = 0; // something under what it holds changed: built anew
    lastLayers_.swap(layers);
    // What stayed since the frame before goes into the backdrop; a single layer is one copy anyway.
    std::size_t want = std::max(held, steady);
    if (want < 2) return plain();
    if (want > held) {
        if (!backdrop_) {
            backdrop_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, vw, vh);
            if (!backdrop_) return plain();
            backdropW_ = vw, backdropH_ = vh;
            SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        }
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) return plain();
        for (std::size_t n = held; n < want; ++n) draw(n);
        SDL_SetRenderTarget(renderer_, target);
        backdropLayers_.assign(lastLayers_.begin(), lastLayers_.begin() + std::ptrdiff_t(want));
    }
    SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
    return want < at.size() ? at[want] : at.back() + 1;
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
    // The trail ends where its object is drawn: points recorded after the moment this frame shows are
    // still ahead of it.
    double now = DrawnTime();
    auto& path = trailPath_;
    path.clear();
    for (const auto& p : pts)
        if (p.bornAt <= now + 1e-9)
            path.push_back({p.position, std::clamp(float((now - p.bornAt) / t.time), 0.0f, 1.0f)});
    Vec2 head = DrawnPosition(t.gameObject()).xy();
    if (path.empty()) path.push_back({head, 0});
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

SDL_Texture* RenderSystem::TiltTarget(float degrees, int& w, int& h) {
    // Room for the screen turned by up to the shake's largest tilt (5 degrees), or by this one if more:
    // the bounding box of the turned screen, a pixel spare, the same parity as the screen so that it
    // sits centred on whole pixels.
    float rad = std::max(std::abs(degrees), 5.0f) * kDegToRad, c = std::abs(std::cos(rad)),
          s = std::abs(std::sin(rad));
    int sw = engine_.screenWidth(), sh = engine_.screenHeight();
    auto fit = [](float need, int side) {
        int n = int(std::ceil(need)) + 2;
        return n + ((n - side) & 1);
    };
    w = fit(sw * c + sh * s, sw), h = fit(sw * s + sh * c, sh);
    if (tilt_ && tiltW_ >= w && tiltH_ >= h) {
        w = tiltW_, h = tiltH_;
        return tilt_;
    }
    if (tilt_) SDL_DestroyTexture(tilt_);
    tilt_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    tiltW_ = tilt_ ? w : 0, tiltH_ = tilt_ ? h : 0;
    if (tilt_) {
        SDL_SetTextureBlendMode(tilt_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tilt_, SDL_ScaleModeLinear);
    }
    return tilt_;
}

void RenderSystem::PaintAhead(const Sprite* sprite, float scale) {
    textures_.Prepaint(sprite, scale);
}

void RenderSystem::OnRender() {
    EnsureTarget();
    if (!renderer_ || !drawing) return;
    DrawFrame();
    // After the frame's own pictures: what is left of the budget paints ahead.
    textures_.PaintAhead(paintAheadMs);
}

void RenderSystem::DrawFrame() {
    ++frame_;
    // The main camera, found once per frame.
    Camera* cam = Camera::main();
    frameCamera_ = cam;
    BeginView(cam);
    struct ViewScope {
        bool& on;
        ~ViewScope() { on = false; }
    } scope{inView_ = true};
    // With threads to spread it over, every texture is painted in the first frame; a single-threaded
    // build (the web) paints each on first use instead (EntryOf), so that start-up paints only what the
    // first frame shows and no frame holds the whole job.
    if (!generated_ && kPaintAllAtOnce) GenerateTextures();
    Color bg = cam ? cam->backgroundColor : Color::Hex(0x0b2740);
    auto clear = [&] {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderClear(renderer_);
    };
    if (!cam || ppu_ <= 0) return clear();
    // Software renderers turn each sprite through a new surface: a tilted world is drawn untilted and
    // turned once, about the screen's centre (a camera fitted off-centre turns about its own centre on
    // other renderers: the shake's few degrees move the picture a few pixels more or less).
    float tilt = camAngle_;
    int tw = 0, th = 0;
    SDL_Texture* world =
        software_ && shortcuts && std::abs(tilt) >= 0.01f ? TiltTarget(tilt, tw, th) : nullptr;
    if (world && SDL_SetRenderTarget(renderer_, world) != 0) world = nullptr;
    if (world) {
        viewW_ = float(tw), viewH_ = float(th);
        camAngle_ = 0, camCos_ = 1, camSin_ = 0;
    }

    auto& items = drawList_;
    items.clear();
    std::size_t serial = 0;
    engine_.ForEachObject([&](GameObject& o) {
        if (o.IsDestroyed() || !o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* s = ComponentAs<SpriteRenderer>(c.get())) {
                if (s->sprite) items.push_back({s->sortingOrder, serial++, s, nullptr});
            } else if (auto* t = ComponentAs<TrailRenderer>(c.get())) {
                items.push_back({t->sortingOrder, serial++, nullptr, t});
            }
        }
    });
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
    auto& placed = placed_;
    placed.assign(items.size(), Placed{});
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].sprite && !Place(*items[i].sprite, placed[i])) placed[i].entry = nullptr;
    // What lies under the topmost opaque picture over the whole view (the clear included) never shows.
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = items.size(); shortcuts && !covered && i-- > 0;)
        if (placed[i].entry && Covers(placed[i])) first = i, covered = true;
    if (software_ && shortcuts)
        first = DrawBackdrop(first, covered ? nullptr : &bg);
    else if (!covered)
        clear();
    for (std::size_t i = first; i < items.size(); ++i) {
        if (items[i].sprite) {
            if (placed[i].entry) Draw(placed[i]);
        } else {
            DrawTrail(*items[i].trail);
        }
    }
    if (world) {
        // The offscreen surface is ours to write: the world is read back and turned straight onto it.
        bool turned = false;
        if (surface_) {
            tiltPixels_.resize(std::size_t(tw) * std::size_t(th) * 4);
            turned = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, tiltPixels_.data(),
                                          tw * 4) == 0;
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        BeginView(cam);
        if (turned && SDL_LockSurface(surface_) == 0) {
            TurnOnto(tiltPixels_.data(), tw, th, static_cast<std::uint8_t*>(surface_->pixels), surface_->w,
                     surface_->h, surface_->pitch, tilt);
            SDL_UnlockSurface(surface_);
        } else {
            clear();
            SDL_FRect dst{(viewW_ - float(tw)) * 0.5f, (viewH_ - float(th)) * 0.5f, float(tw), float(th)};
            SDL_RenderCopyExF(renderer_, world, nullptr, &dst, tilt, nullptr, SDL_FLIP_NONE);
        }
    }
}

Bitmap RenderSystem::ReadPixels() const {
    return Screenshot::Read(renderer_);
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) const {
    return Screenshot::Save(renderer_, path, error);
}

bool RenderSystem::WritePng(const std::string& path, int width, int height, const void* rgba, int stride,
                            std::string& error) {
    return Screenshot::WritePng(path, width, height, rgba, stride, error);
}

} // namespace tp
