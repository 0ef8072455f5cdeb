#include "tools/ArtSheet.hpp"

#include "engine/render/Raster.hpp"
#include "game/assets/Art.hpp"
#include "game/assets/GameFonts.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tp {

bool ArtSheet::Write(const std::string& path, float screenWidth, float fieldWidth) {
    const float pxPerUnit = screenWidth / fieldWidth, pxPerRef = screenWidth / 1080.0f;
    constexpr int kCell = 300, kLabel = 30, kCols = 8, kPad = 10;
    struct Item {
        const ArtSprite* sprite;
        Image img;
    };
    std::vector<Item> items;
    for (const ArtSprite& s : Art::Sprites()) {
        int w, h;
        Art::PixelSize(s, pxPerUnit, pxPerRef, w, h);
        items.push_back({&s, Art::Render(s, w, h)});
    }
    const int rows = (static_cast<int>(items.size()) + kCols - 1) / kCols;
    Image sheet(kCols * kCell, rows * (kCell + kLabel));
    Raster r(sheet);
    r.Fill(Rgba::Hex(0x1A2634));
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
        const Image& img = items[i].img;
        const float fit = std::min(1.0f, (kCell - 2.0f * kPad) / std::max(img.Width(), img.Height()));
        const float w = img.Width() * fit, h = img.Height() * fit;
        r.DrawImage(img, std::round(cx + (kCell - w) / 2), std::round(cy + (kCell - h) / 2), w, h);
        font.Draw(r, items[i].sprite->name, 20, cx + kCell / 2.0f, cy + kCell + 18.0f, Font::Align::Center,
                  Rgba::Hex(0xDDE8F2));
    }
    sheet.ToStraight();
    return stbi_write_png(path.c_str(), sheet.Width(), sheet.Height(), 4, sheet.Data(), sheet.Pitch()) != 0;
}

} // namespace tp
