#include "engine/ui/TextDrawer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace tp {
namespace {
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}
Uint8 Byte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
const Font* FontOf(TextDrawer::Face face) {
    const Font* f = Font::Get(face == TextDrawer::Face::Body ? Font::Face::Body : Font::Face::Display);
    return f ? f : Font::Get(Font::Face::Display);
}
} // namespace

TextDrawer::~TextDrawer() {
    Release();
}

void TextDrawer::Release() {
    for (auto& [k, t] : textures_)
        if (t) SDL_DestroyTexture(t);
    textures_.clear();
    layouts_.clear();
}

const Font::Line& TextDrawer::LayoutOf(const Font& font, std::string_view line, float px, Font::Align align) {
    // Lines of a font installed since may sit at a freed font's address; and labels whose text or size
    // changes every frame would fill the cache: both start it afresh.
    constexpr std::size_t kMaxLayouts = 512;
    if (layoutsInstalls_ != Font::Installs() || layouts_.size() >= kMaxLayouts) {
        layouts_.clear();
        layoutsInstalls_ = Font::Installs();
    }
    auto it = layouts_.find(LayoutKeyView{&font, px, align, line});
    if (it == layouts_.end())
        it = layouts_.emplace(LayoutKey{&font, px, align, std::string(line)}, font.Layout(line, px, align))
                 .first;
    return it->second;
}

SDL_Texture* TextDrawer::AtlasTexture(SDL_Renderer* r, const Font& font, int atlasSize) {
    auto key = std::make_pair(&font, atlasSize);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    const auto& atlas = font.Atlas(atlasSize);
    SDL_Texture* t = nullptr;
    if (!atlas.Empty()) {
        t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, atlas.Width(),
                              atlas.Height());
        if (t) {
            SDL_UpdateTexture(t, nullptr, atlas.Data(), atlas.Pitch());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    textures_[key] = t;
    return t;
}

// Widths of texts as measured, for labels fitted to their boxes every frame: a width costs a pass over the
// glyphs' advances and kerning. Kept under the layouts' key (LayoutOf); a width has no alignment.
float TextDrawer::Measure(Face face, std::string_view text, float px) {
    const Font* font = FontOf(face);
    if (!font) return 0;
    auto measure = [&] {
        float w = 0;
        for (auto line : Lines(text)) w = std::max(w, font->Measure(line, px));
        return w;
    };
    if (std::isnan(px)) return measure();                       // no order to file it under
    thread_local std::map<LayoutKey, float, LayoutLess> widths; // engines on other threads measure apart
    thread_local std::uint64_t installs = 0;
    constexpr std::size_t kMaxWidths = 512;
    if (installs != Font::Installs() || widths.size() >= kMaxWidths) {
        widths.clear();
        installs = Font::Installs();
    }
    auto it = widths.find(LayoutKeyView{font, px, Font::Align::Left, text});
    if (it != widths.end()) return it->second;
    float w = measure();
    widths.emplace(LayoutKey{font, px, Font::Align::Left, std::string(text)}, w);
    return w;
}

float TextDrawer::BlockHeight(Face face, std::string_view text, float px) {
    const Font* font = FontOf(face);
    if (!font) return 0;
    auto lines = float(std::count(text.begin(), text.end(), '\n'));
    return lines * font->LineHeight(px) + font->Ascent(px) - font->Descent(px);
}

void TextDrawer::Draw(SDL_Renderer* r, Face face, std::string_view text, float px, Align align, float x,
                      float centreY, Color color, float angle) {
    const Font* f = FontOf(face);
    if (!r || !f || px < 1 || text.empty() || color.a <= 0) return;
    const Font& font = *f;
    auto lines = Lines(text);
    float lh = font.LineHeight(px), asc = font.Ascent(px), desc = font.Descent(px);
    // Baseline of the first line, so that the block of lines is centred on centreY.
    float baseline = centreY - float(lines.size() - 1) * lh * 0.5f + (asc - desc) * 0.5f;
    Font::Align fa = align == Align::Left    ? Font::Align::Left
                     : align == Align::Right ? Font::Align::Right
                                             : Font::Align::Center;
    float rad = angle * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    for (auto line : lines) {
        const Font::Line& layout = LayoutOf(font, line, px, fa);
        SDL_Texture* tex = AtlasTexture(r, font, layout.atlasSize);
        if (tex) {
            SDL_SetTextureColorMod(tex, Byte(color.r), Byte(color.g), Byte(color.b));
            SDL_SetTextureAlphaMod(tex, Byte(color.a));
            for (const auto& q : layout.quads) {
                SDL_Rect src{q.sx, q.sy, q.sw, q.sh};
                SDL_FRect dst{x + q.x0, baseline + q.y0, q.x1 - q.x0, q.y1 - q.y0};
                if (angle == 0) {
                    SDL_RenderCopyF(r, tex, &src, &dst);
                } else {
                    // Turn each glyph about the block's anchor point.
                    float gx = dst.x + dst.w * 0.5f - x, gy = dst.y + dst.h * 0.5f - centreY;
                    dst.x = x + gx * c - gy * s - dst.w * 0.5f;
                    dst.y = centreY + gx * s + gy * c - dst.h * 0.5f;
                    SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
                }
            }
        }
        baseline += lh;
    }
}

} // namespace tp
