#include "engine/render/TextureCache.hpp"

#include "engine/platform/Log.hpp"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace tp {
namespace {
// Textures larger than this are painted at this size and scaled up: no sprite needs more.
constexpr int kMaxTextureSide = 4096;
// Scaled and tinted copies kept per texture (besides the texture itself), and sizes and tints remembered
// for a frame: enough for the few steady ways a sprite is drawn; fades and pops go straight to SDL.
constexpr std::size_t kMaxVariants = 6, kMaxWishes = 8;
} // namespace

TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Use(SDL_Renderer* renderer, bool software) {
    renderer_ = renderer;
    software_ = software;
}

void TextureCache::Clear() {
    for (auto& [s, e] : entries_) Release(e);
    entries_.clear();
    ahead_.clear();
}

bool TextureCache::PixelSize(const Sprite& s, float scale, int& w, int& h) {
    if (!s.paint || scale <= 0) return false;
    float detail = s.detail > 0 ? s.detail : 1;
    w = std::clamp(int(std::lround(s.size.x * scale * detail)), 1, kMaxTextureSide);
    h = std::clamp(int(std::lround(s.size.y * scale * detail)), 1, kMaxTextureSide);
    return true;
}

void TextureCache::Release(Entry& e) {
    for (Variant& v : e.variants)
        if (v.texture && v.texture != e.texture) SDL_DestroyTexture(v.texture);
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = {};
}

bool TextureCache::Upload(const Sprite& s, Entry& e, float scale, Bitmap&& bitmap, int w, int h) {
    Release(e);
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
    e.painted = ++paints_;
    e.opaque = true;
    for (std::size_t i = 3; i < bitmap.pixels.size() && e.opaque; i += 4) e.opaque = bitmap.pixels[i] == 255;
    if (software_) {
        e.variants.push_back({w, h, ~0u, e.texture, Coverage::Of(bitmap.pixels.data(), w, h), 0});
        e.pixels = std::move(bitmap.pixels);
    }
    return true;
}

bool TextureCache::Paint(const Sprite& s, Entry& e, float scale) {
    int w = 0, h = 0;
    if (!PixelSize(s, scale, w, h)) {
        Release(e);
        e.scale = scale;
        return false;
    }
    Bitmap bitmap;
    if (!TakeAhead(s, w, h, bitmap)) {
        bitmap = Bitmap(w, h);
        s.paint(bitmap);
    }
    return Upload(s, e, scale, std::move(bitmap), w, h);
}

bool TextureCache::TakeAhead(const Sprite& s, int w, int h, Bitmap& out) {
    auto it = std::find_if(ahead_.begin(), ahead_.end(),
                           [&](const Ahead& a) { return a.sprite == &s && a.w == w && a.h == h; });
    if (it == ahead_.end()) return false;
    if (!it->finished) {
        if (it->row < h) s.paintRows(it->bitmap, it->row, h);
        s.finish(it->bitmap);
    }
    out = std::move(it->bitmap);
    ahead_.erase(it);
    return true;
}

bool TextureCache::HasAhead(const Sprite* sprite, bool* finished) const {
    for (const Ahead& a : ahead_)
        if (a.sprite == sprite) {
            if (finished) *finished = a.finished;
            return true;
        }
    return false;
}

void TextureCache::Prepaint(const Sprite* sprite, float scale) {
    int w = 0, h = 0;
    if (!renderer_ || !sprite || !sprite->paintRows || !sprite->finish || !PixelSize(*sprite, scale, w, h))
        return;
    if (auto e = entries_.find(sprite);
        e != entries_.end() && e->second.texture && e->second.w == w && e->second.h == h)
        return;
    for (const Ahead& a : ahead_)
        if (a.sprite == sprite && a.w == w && a.h == h) return;
    ahead_.push_back({sprite, w, h, Bitmap(w, h)});
}

bool TextureCache::PaintAhead(double ms) {
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    if (ms <= 0) return std::any_of(ahead_.begin(), ahead_.end(), [](const Ahead& a) { return !a.finished; });
    const auto start = Clock::now();
    bool first = true;
    for (Ahead& a : ahead_) {
        while (!a.finished) {
            const double left = ms - since(start);
            if (left <= 0 && !first) return true;
            first = false;
            if (a.row >= a.h) {
                // The conversion to straight alpha reads neighbouring pixels: once, over the whole.
                a.sprite->finish(a.bitmap);
                a.finished = true;
                break;
            }
            // As many rows as the last band's pace fits into what is left (rows differ: keep a margin).
            int rows = a.msPerRow > 0 ? int(0.8 * std::max(left, 0.0) / a.msPerRow) : 8;
            rows = std::clamp(rows, 1, a.h - a.row);
            const auto t = Clock::now();
            a.sprite->paintRows(a.bitmap, a.row, a.row + rows);
            a.row += rows;
            a.msPerRow = since(t) / rows;
        }
    }
    return false;
}

void TextureCache::PaintAll(const std::function<float(const Sprite&)>& scaleOf) {
    struct Job {
        const Sprite* sprite;
        float scale;
        int w = 0, h = 0;
        Bitmap bitmap;
    };
    std::vector<Job> jobs;
    for (const Sprite* s : Sprite::All()) {
        Job j;
        j.sprite = s, j.scale = scaleOf(*s);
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
        Entry& e = entries_[j.sprite];
        if (j.w > 0) {
            Upload(*j.sprite, e, j.scale, std::move(j.bitmap), j.w, j.h);
        } else {
            Release(e);
            e.scale = j.scale;
        }
    }
}

TextureCache::Entry* TextureCache::Find(const Sprite* sprite, float scale) {
    if (!sprite) return nullptr;
    Entry& e = entries_[sprite];
    // A zoom change of more than a percent makes the art soft: paint it again.
    if (!e.texture || std::abs(e.scale - scale) > 0.01f * scale) Paint(*sprite, e, scale);
    return e.texture ? &e : nullptr;
}

TextureCache::Variant* TextureCache::VariantFor(Entry& e, int w, int h, std::uint32_t tint,
                                                std::uint64_t frame, double screen) {
    for (Variant& v : e.variants)
        if (v.w == w && v.h == h && v.tint == tint) {
            v.used = frame;
            return &v;
        }
    double area = double(w) * h;
    // Larger than two screens: not worth the memory.
    if (e.pixels.empty() || area > 2 * screen) return nullptr;
    // Large untinted pictures (backgrounds) are seldom animated: their copy, which costs about one
    // scaled draw, is made at once, so that even a scene's first frame is quick.
    if (tint != ~0u || area < 0.25 * screen) {
        auto wish = std::find_if(e.wishes.begin(), e.wishes.end(),
                                 [&](const Wish& x) { return x.w == w && x.h == h && x.tint == tint; });
        if (wish == e.wishes.end()) {
            if (e.wishes.size() >= kMaxWishes)
                e.wishes.erase(
                    std::min_element(e.wishes.begin(), e.wishes.end(),
                                     [](const Wish& a, const Wish& b) { return a.frame < b.frame; }));
            e.wishes.push_back({w, h, tint, frame});
            return nullptr;
        }
        if (wish->frame == frame) return nullptr;
        bool steady = wish->frame + 1 == frame;
        wish->frame = frame;
        if (!steady) return nullptr;
        e.wishes.erase(wish);
    }
    if (!MakeVariant(e, w, h, tint, frame)) return nullptr;
    // Large copies not drawn in this frame or the last go at once (a picture zooming would pile them up);
    // past the cap, the one unused longest goes.
    for (std::size_t i = e.variants.size() - 1; i-- > 1;) {
        const Variant& v = e.variants[i];
        if (double(v.w) * v.h >= 0.25 * screen && v.used + 1 < frame) {
            SDL_DestroyTexture(v.texture);
            e.variants.erase(e.variants.begin() + std::ptrdiff_t(i));
        }
    }
    if (e.variants.size() > kMaxVariants + 1) {
        auto old = std::min_element(e.variants.begin() + 1, e.variants.end() - 1,
                                    [](const Variant& a, const Variant& b) { return a.used < b.used; });
        SDL_DestroyTexture(old->texture);
        e.variants.erase(old);
    }
    return &e.variants.back();
}

bool TextureCache::MakeVariant(Entry& e, int w, int h, std::uint32_t tint, std::uint64_t frame) {
    std::vector<std::uint8_t> px;
    if (w == e.w && h == e.h) {
        px = e.pixels;
    } else {
        // The scaling SDL's software renderer does on every draw of the texture at this size.
        px.resize(std::size_t(w) * std::size_t(h) * 4);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(e.pixels.data(), e.w, e.h, 32, e.w * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* to =
            SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        SDL_FreeSurface(from);
        SDL_FreeSurface(to);
        if (!ok) return false;
    }
    if (tint != ~0u) {
        // Colour and alpha modulation as SDL applies them: channel * mod / 255.
        const unsigned mod[4] = {tint >> 24, (tint >> 16) & 255, (tint >> 8) & 255, tint & 255};
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(px[i] * mod[i & 3] / 255);
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return false;
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    e.variants.push_back({w, h, tint, t, Coverage::Of(px.data(), w, h), frame});
    return true;
}

} // namespace tp
