#include "engine/render/Font.hpp"

#include "engine/render/Raster.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// stb_rect_pack packs glyphs tighter than stb_truetype's own row packer (smaller atlases).
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace tp {

namespace {
constexpr int kFirst = 32, kCount = 95; // printable ASCII
constexpr float kRungRatio = 1.122462f; // 2^(1/6)
constexpr int kMinRung = 6;
// Larger text is scaled up from this rung: an atlas of every glyph at 160 px is already 1024 x 1024.
constexpr int kMaxRung = 160;
} // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

struct Font::Baked {
    Pixmap atlas;
    std::vector<stbtt_packedchar> chars;
};

Font::~Font() = default;

namespace {
std::shared_ptr<Font>& Slot(Font::Face face) {
    static std::shared_ptr<Font> faces[2];
    return faces[face == Font::Face::Display ? 0 : 1];
}
std::uint64_t g_installs = 0;
} // namespace

void Font::Install(Face face, std::shared_ptr<Font> font) {
    Slot(face) = std::move(font);
    ++g_installs;
}

std::uint64_t Font::Installs() {
    return g_installs;
}

const Font* Font::Get(Face face) {
    return Slot(face).get();
}

std::shared_ptr<Font> Font::FromMemory(std::span<const uint8_t> ttf) {
    if (ttf.size() < 12) return nullptr;
    std::shared_ptr<Font> f(new Font());
    f->data.assign(ttf.begin(), ttf.end());
    f->info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info->font, f->data.data(), offset)) return nullptr;
    return f;
}

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(bytes);
}

float Font::Ascent(float px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&info->font, &a, &d, &g);
    return a * stbtt_ScaleForMappingEmToPixels(&info->font, px);
}

float Font::Descent(float px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&info->font, &a, &d, &g);
    return -d * stbtt_ScaleForMappingEmToPixels(&info->font, px);
}

float Font::LineHeight(float px) const {
    int a, d, g;
    stbtt_GetFontVMetrics(&info->font, &a, &d, &g);
    return (a - d + g) * stbtt_ScaleForMappingEmToPixels(&info->font, px);
}

float Font::DigitHeight(float px) const {
    int x0, y0, x1, y1;
    if (!stbtt_GetCodepointBox(&info->font, '0', &x0, &y0, &x1, &y1)) return Ascent(px) * 0.7f;
    return y1 * stbtt_ScaleForMappingEmToPixels(&info->font, px);
}

std::vector<uint32_t> Font::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<uint8_t>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

int Font::AtlasSizeFor(float px) {
    if (!(px > kMinRung)) return kMinRung;
    // Smallest rung of kMinRung * ratio^k that is at least px (rounded up to whole pixels).
    const float k = std::ceil(std::log(px / kMinRung) / std::log(kRungRatio) - 1e-4f);
    return std::min(kMaxRung, static_cast<int>(std::ceil(kMinRung * std::pow(kRungRatio, k) - 1e-3f)));
}

const Font::Baked& Font::Bake(int size) const {
    std::lock_guard<std::mutex> hold(bakeLock);
    auto it = atlases.find(size);
    if (it != atlases.end()) return *it->second;
    auto b = std::make_unique<Baked>();
    b->chars.resize(kCount);
    // Start from an estimate of the glyphs' area and grow until everything fits.
    int w = 64;
    while (w * w < kCount * size * size * 0.5f) w *= 2;
    int h = w / 2;
    std::vector<uint8_t> alpha;
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
    range.first_unicode_codepoint_in_range = kFirst;
    range.num_chars = kCount;
    range.chardata_for_range = b->chars.data();
    std::vector<stbrp_rect> rects(kCount);
    constexpr int kAttempts = 8;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        alpha.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) break;
        // Packed first and drawn only once everything fits: a size that does not fit costs its packing,
        // not the drawing of every glyph that did.
        const int n = stbtt_PackFontRangesGatherRects(&pc, &info->font, &range, 1, rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        const bool fits = std::all_of(rects.begin(), rects.begin() + n,
                                      [](const stbrp_rect& r) { return r.was_packed != 0; });
        bool ok = false;
        if (fits || attempt == kAttempts - 1)
            ok = stbtt_PackFontRangesRenderIntoRects(&pc, &info->font, &range, 1, rects.data()) != 0;
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (h < w)
            h *= 2;
        else
            w *= 2;
    }
    b->atlas = Pixmap(w, h, Pixmap::Alpha::Straight);
    uint8_t* p = b->atlas.Data();
    for (size_t i = 0; i < alpha.size(); ++i, p += 4) p[0] = p[1] = p[2] = 255, p[3] = alpha[i];
    return *atlases.emplace(size, std::move(b)).first->second;
}

const Pixmap& Font::Atlas(int atlasSize) const {
    return Bake(atlasSize).atlas;
}

float Font::Measure(std::string_view utf8, float px) const {
    const float scale = stbtt_ScaleForMappingEmToPixels(&info->font, px);
    float x = 0;
    int prev = 0;
    for (uint32_t cp : Decode(utf8)) {
        if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
        const int g = stbtt_FindGlyphIndex(&info->font, static_cast<int>(cp));
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&info->font, g, &adv, &lsb);
        if (prev) x += stbtt_GetGlyphKernAdvance(&info->font, prev, g) * scale;
        x += adv * scale;
        prev = g;
    }
    return x;
}

Font::Line Font::Layout(std::string_view utf8, float px, Align align) const {
    Line line;
    if (!(px > 0)) return line;
    line.atlasSize = AtlasSizeFor(px);
    const Baked& b = Bake(line.atlasSize);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info->font, px);
    const float k = px / line.atlasSize; // the atlas is packed at the rung's em size
    line.width = Measure(utf8, px);
    line.left = align == Align::Left ? 0.0f : align == Align::Center ? -line.width / 2 : -line.width;
    float x = line.left;
    int prev = 0;
    for (uint32_t cp : Decode(utf8)) {
        if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
        const int g = stbtt_FindGlyphIndex(&info->font, static_cast<int>(cp));
        if (prev) x += stbtt_GetGlyphKernAdvance(&info->font, prev, g) * scale;
        const stbtt_packedchar& c = b.chars[cp - kFirst];
        if (c.x1 > c.x0 && c.y1 > c.y0)
            line.quads.push_back({x + c.xoff * k, c.yoff * k, x + c.xoff2 * k, c.yoff2 * k, c.x0, c.y0,
                                  c.x1 - c.x0, c.y1 - c.y0});
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&info->font, g, &adv, &lsb);
        x += adv * scale;
        prev = g;
    }
    return line;
}

void Font::Draw(Raster& r, std::string_view utf8, float size, float x, float baselineY, Align align,
                const Paint& paint) const {
    // Laid out at the size in target pixels so the glyphs come from the sharpest rung.
    const float s = r.Scale();
    const Line line = Layout(utf8, size * s, align);
    const Pixmap& atlas = Atlas(line.atlasSize);
    for (const Quad& q : line.quads)
        r.FillCoverage(atlas, q.sx, q.sy, q.sw, q.sh, x + q.x0 / s, baselineY + q.y0 / s, (q.x1 - q.x0) / s,
                       (q.y1 - q.y0) / s, paint);
}

} // namespace tp
