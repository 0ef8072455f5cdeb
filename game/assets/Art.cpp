#include "game/assets/Art.hpp"

#include "engine/render/Font.hpp"
#include "engine/render/Sprite.hpp"
#include "game/assets/GameFonts.hpp"
#include "game/assets/Painters.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace tp {

namespace painters {
Raster Design(Pixmap& img, float dw, float dh) {
    Raster r(img);
    const float s = std::min(img.Width() / dw, img.Height() / dh);
    r.SetTransform(s, (img.Width() - dw * s) / 2, (img.Height() - dh * s) / 2);
    return r;
}
} // namespace painters

const std::vector<ArtSprite>& Art::Sprites() {
    static const std::vector<ArtSprite> all = [] {
        std::vector<ArtSprite> v;
        painters::AddBubbles(v);
        painters::AddBall(v);
        painters::AddPickups(v);
        painters::AddField(v);
        painters::AddBackgrounds(v);
        painters::AddInterface(v);
        painters::AddIcons(v);
        painters::AddRewards(v);
        painters::AddEffects(v);
        return v;
    }();
    return all;
}

const ArtSprite* Art::Find(std::string_view name) {
    for (const ArtSprite& s : Sprites())
        if (s.name == name) return &s;
    return nullptr;
}

void Art::PixelSize(const ArtSprite& sprite, float pxPerWorldUnit, float pxPerReferencePx, int& w, int& h) {
    const float k = (sprite.units == ArtUnits::World ? pxPerWorldUnit : pxPerReferencePx) * sprite.detail;
    w = std::max(1, static_cast<int>(std::lround(sprite.width * k)));
    h = std::max(1, static_cast<int>(std::lround(sprite.height * k)));
}

Pixmap Art::Render(const ArtSprite& sprite, int w, int h) {
    Pixmap img(w, h);
    if (sprite.paint) sprite.paint(img);
    img.ToStraight();
    return img;
}

void Art::Register() {
    Font::Install(Font::Face::Display, GameFonts::Display());
    Font::Install(Font::Face::Body, GameFonts::Text());
    for (const ArtSprite& a : Sprites()) {
        Sprite s;
        s.name = a.name;
        s.size = {a.width, a.height};
        s.units = a.units == ArtUnits::World ? Sprite::Units::World : Sprite::Units::Reference;
        s.detail = a.detail;
        s.paint = [&a](Bitmap& target) {
            Pixmap img = Render(a, target.width, target.height);
            target.pixels = img.TakePixels();
        };
        Sprite::Register(std::move(s));
    }
}

std::vector<Pixmap> Art::RenderAll(float pxPerWorldUnit, float pxPerReferencePx, unsigned threads) {
    const auto& sprites = Sprites();
    std::vector<Pixmap> out(sprites.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < sprites.size();) {
            int w, h;
            PixelSize(sprites[i], pxPerWorldUnit, pxPerReferencePx, w, h);
            out[i] = Render(sprites[i], w, h);
        }
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1;
#else
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
#endif
    threads = std::min<unsigned>(threads, static_cast<unsigned>(sprites.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return out;
}

} // namespace tp
