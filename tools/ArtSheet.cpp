#include "tools/ArtSheet.hpp"

#include "engine/render/Font.hpp"
#include "engine/render/Raster.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/assets/Art.hpp"
#include "game/assets/GameFonts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tp {

namespace {

// Places sprites on a mock screen the way the game would: world units centred on the screen, y up, or
// reference pixels from the top-left corner.
class Mock {
  public:
    Mock(Raster& r, float x0, float y0, float width)
        : r(r), x0(x0), y0(y0), k(width / 80), ref(width / 1080) {}
    void World(const char* name, float x, float y, float alpha = 1) {
        const ArtSprite* s = Art::Find(name);
        const float w = s->width * k, h = s->height * k;
        Draw(*s, x0 + 270 * ref * 2 + x * k - w / 2, y0 + 480 * ref * 2 - y * k - h / 2, w, h, alpha);
    }
    void Ui(const char* name, float cx, float cy, float scale = 1) {
        const ArtSprite* s = Art::Find(name);
        const float w = s->width * ref * scale, h = s->height * ref * scale;
        Draw(*s, x0 + cx * ref - w / 2, y0 + cy * ref - h / 2, w, h, 1);
    }
    /// A sprite shown at `size` reference pixels across (play-field art reused on the interface).
    void UiSized(const char* name, float cx, float cy, float size) {
        const ArtSprite* s = Art::Find(name);
        const float w = size * ref, h = size * ref * s->height / s->width;
        Draw(*s, x0 + cx * ref - w / 2, y0 + cy * ref - h / 2, w, h, 1);
    }
    void Text(Font::Face face, const char* text, float size, float cx, float baseline, Rgba color) {
        const Font& f = face == Font::Face::Display ? *GameFonts::Display() : *GameFonts::Text();
        f.Draw(r, text, size * ref, x0 + cx * ref, y0 + baseline * ref, Font::Align::Center, color);
    }

  private:
    void Draw(const ArtSprite& s, float x, float y, float w, float h, float alpha) {
        // Painted at the size shown (detail kept), as the renderer would.
        const int pw = std::max(1, static_cast<int>(std::lround(w * s.detail)));
        const int ph = std::max(1, static_cast<int>(std::lround(h * s.detail)));
        const Pixmap img = Art::Render(s, pw, ph);
        r.SetOpacity(alpha);
        r.DrawImage(img, x, y, w, h);
        r.SetOpacity(1);
    }
    Raster& r;
    float x0, y0, k, ref;
};

void PlayField(Raster& r, float x0, float y0, const char* background, bool anchorRound) {
    Mock m(r, x0, y0, 540);
    m.World(background, 0, 0);
    m.World("rink", 0, 0);
    const char* rows[4][6] = {{"bubble_1", "bubble_2", nullptr, "bubble_3", "bubble_1", nullptr},
                              {nullptr, "bubble_4", "bubble_ice", "bubble_5", nullptr, "bubble_2"},
                              {"bubble_6", nullptr, "bubble_7", "bubble_8", "bubble_9", nullptr},
                              {"bubble_3", "bubble_5", nullptr, "bubble_2", nullptr, "bubble_4"}};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col)
            if (rows[row][col]) {
                const float x = -31 + col * 12.4f + (row % 2 ? 3 : -3), y = -50 + row * 12;
                m.World(rows[row][col], x, y);
                if (row == 2 && col == 3) m.World("lock", x, y);
            }
    m.World("shell", -20, -8);
    m.World("plus1", 12, -2);
    if (anchorRound) {
        for (int i = 0; i < 4; ++i) m.World("anchor_marker", -30 + i * 20, 52);
        m.World("anchor", -10, 30);
    } else {
        for (int i = 0; i < 10; ++i) m.World("aim_dot", -1.2f * i, 62.7f - 2.6f * i, 1 - i * 0.06f);
        m.World("ball", 0, 62.7f);
        m.World("fireball_2", 25, 20);
    }
    // Text over the water sits on HUD pills (docs/art.md).
    m.Ui("hud_pill", 540, 150, 0.9f);
    m.Ui("hud_pill", 190, 128, 0.55f);
    m.Ui("hud_pill", 910, 128, 0.55f);
    m.UiSized("pearl", 880, 128, 60);
    m.Text(Font::Face::Display, "7", 44, 950, 144, Rgba::Hex(0xFFFFFF));
    m.Text(Font::Face::Display, "128", 64, 540, 150, Rgba::Hex(0xFFFFFF));
    m.Text(Font::Face::Body, "BEST 342", 30, 540, 190, Rgba::Hex(0xE8FBFF));
    m.UiSized("shell", 140, 126, 56);
    m.Text(Font::Face::Display, "12", 44, 215, 144, Rgba::Hex(0xFFFFFF));
    m.Ui(anchorRound ? "button_round_disabled" : "button_round", 150, 1800);
    m.UiSized("anchor", 150, 1792, 90);
    m.Ui("button_round", 930, 1800);
    m.UiSized("fireball_2", 930, 1792, 130);
}

void Menu(Raster& r, float x0, float y0) {
    Mock m(r, x0, y0, 540);
    m.World("background_3", 0, 0);
    m.Ui("panel", 540, 900);
    m.Text(Font::Face::Display, "tidepop", 130, 540, 520, Rgba::Hex(0xFFFFFF));
    m.Ui("star_lit", 380, 660, 0.8f);
    m.Ui("star_lit", 460, 660, 0.8f);
    m.Ui("star_lit", 540, 660, 0.8f);
    m.Ui("star_unlit", 620, 660, 0.8f);
    m.Ui("star_unlit", 700, 660, 0.8f);
    m.Ui("button", 540, 860);
    m.Text(Font::Face::Display, "PLAY", 64, 560, 878, Rgba::Hex(0xFFFFFF));
    m.Ui("icon_play", 370, 855, 0.55f);
    m.Ui("button_pressed", 540, 1060);
    m.Text(Font::Face::Body, "pressed", 54, 540, 1088, Rgba::Hex(0xFFFFFF));
    m.Ui("button_disabled", 540, 1250);
    m.Text(Font::Face::Body, "disabled", 54, 540, 1268, Rgba::Hex(0xFFFFFF));
    const char* icons[4] = {"icon_gallery", "icon_upgrade", "icon_shop", "icon_settings"};
    for (int i = 0; i < 4; ++i) {
        m.Ui("button_round", 270 + i * 180, 1440);
        m.Ui(icons[i], 270 + i * 180, 1432, 0.75f);
    }
    m.Ui("switch_on", 420, 1680);
    m.Ui("switch_off", 660, 1680);
    m.Ui("icon_bonus", 960, 120);
}

} // namespace

bool ArtSheet::Write(const std::string& path, float screenWidth, float fieldWidth) {
    const float pxPerUnit = screenWidth / fieldWidth, pxPerRef = screenWidth / 1080.0f;
    constexpr int kCell = 300, kLabel = 30, kCols = 8, kPad = 10;
    struct Item {
        const ArtSprite* sprite;
        Pixmap img;
    };
    std::vector<Item> items;
    for (const ArtSprite& s : Art::Sprites()) {
        int w, h;
        Art::PixelSize(s, pxPerUnit, pxPerRef, w, h);
        items.push_back({&s, Art::Render(s, w, h)});
    }
    const int rows = (static_cast<int>(items.size()) + kCols - 1) / kCols;
    // Three mock screens on top (two play fields and a menu), then every sprite in a grid.
    constexpr int kMock = 980;
    Pixmap sheet(kCols * kCell, kMock + rows * (kCell + kLabel));
    Raster r(sheet);
    r.Fill(Rgba::Hex(0x1A2634));
    PlayField(r, 40, 10, "background_1", false);
    PlayField(r, 620, 10, "background_9", true);
    Menu(r, 1200, 10);
    r.SetTransform(1, 0, kMock);
    const Font& font = *GameFonts::Text();
    for (size_t i = 0; i < items.size(); ++i) {
        const int cx = static_cast<int>(i % kCols) * kCell,
                  cy = static_cast<int>(i / kCols) * (kCell + kLabel);
        // Checker behind each sprite so transparent parts show as such.
        for (int k = 0; k < 16; ++k)
            for (int j = 0; j < 16; ++j)
                if ((k + j) % 2 == 0)
                    r.FillRect(cx + kPad + k * (kCell - 2 * kPad) / 16.0f,
                               cy + kPad + j * (kCell - 2 * kPad) / 16.0f, (kCell - 2 * kPad) / 16.0f,
                               (kCell - 2 * kPad) / 16.0f, Rgba::Hex(0x223244));
        const Pixmap& img = items[i].img;
        const float fit = std::min(1.0f, (kCell - 2.0f * kPad) / std::max(img.Width(), img.Height()));
        const float w = img.Width() * fit, h = img.Height() * fit;
        r.DrawImage(img, std::round(cx + (kCell - w) / 2), std::round(cy + (kCell - h) / 2), w, h);
        font.Draw(r, items[i].sprite->name, 20, cx + kCell / 2.0f, cy + kCell + 18.0f, Font::Align::Center,
                  Rgba::Hex(0xDDE8F2));
    }
    sheet.ToStraight();
    std::string error;
    if (RenderSystem::WritePng(path, sheet.Width(), sheet.Height(), sheet.Data(), sheet.Pitch(), error))
        return true;
    std::fprintf(stderr, "tidepop: --art-sheet: %s\n", error.c_str());
    return false;
}

} // namespace tp
