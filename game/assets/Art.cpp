#include "game/assets/Art.hpp"

#include "engine/render/Font.hpp"
#include "engine/render/Sprite.hpp"
#include "game/assets/GameFonts.hpp"
#include "game/assets/Painters.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

namespace tp {

namespace painters {
Raster Design(Pixmap& img, float dw, float dh) {
    Raster r(img);
    const float s = std::min(img.Width() / dw, img.Height() / dh);
    r.SetTransform(s, (img.Width() - dw * s) / 2, (img.Height() - dh * s) / 2);
    return r;
}
void RimmedText(Raster& r, const Font& f, std::string_view text, float size, float cx, float baseline,
                const Paint& fill, Rgba rimColor, float rim, int rims, float drop) {
    Pixmap& img = r.Target();
    Pixmap mask(img.Width(), img.Height());
    Raster m(mask);
    m.SetTransform(r.Scale(), r.OffsetX(), r.OffsetY());
    f.Draw(m, text, size, cx, baseline, Font::Align::Center, Rgba{1, 1, 1, 1});
    int x0 = mask.Width(), y0 = mask.Height(), x1 = 0, y1 = 0; // the ink's box
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.At(x, y)[3])
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1), y0 = std::min(y0, y),
                y1 = std::max(y1, y + 1);
    if (x0 >= x1) return;
    // Stamps land on whole pixels, so each is a straight copy of the coverage.
    Raster px(img);
    const int sw = x1 - x0, sh = y1 - y0;
    const float s = r.Scale();
    for (int k = 0; k < rims; ++k) {
        const float a = 2 * std::numbers::pi_v<float> * (k + 0.5f) / rims;
        const float dx = std::round(rim * s * std::cos(a)), dy = std::round(rim * s * std::sin(a) + drop * s);
        px.FillCoverage(mask, x0, y0, sw, sh, x0 + dx, y0 + dy, static_cast<float>(sw),
                        static_cast<float>(sh), rimColor);
    }
    px.FillCoverage(mask, x0, y0, sw, sh, static_cast<float>(x0), static_cast<float>(y0),
                    static_cast<float>(sw), static_cast<float>(sh),
                    fill.Transformed(s, r.OffsetX(), r.OffsetY()));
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
        // Premultiplied until finished: the conversion spreads colour into neighbouring pixels.
        s.paintRows = [&a](Bitmap& target, int y0, int y1) {
            Pixmap img(target.width, target.height, std::move(target.pixels), Pixmap::Alpha::Premultiplied);
            img.SetRows(y0, y1);
            if (a.paint) a.paint(img);
            target.pixels = img.TakePixels();
        };
        s.finish = [](Bitmap& target) {
            Pixmap img(target.width, target.height, std::move(target.pixels), Pixmap::Alpha::Premultiplied);
            img.ToStraight();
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
