#include "game/assets/Art.hpp"
#include "engine/render/Sprite.hpp"
#include "game/assets/Palette.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace tp;

namespace {

// A phone held upright at low density and a large tablet: the same art at very different pixel sizes.
struct Screen {
    float width;
};
constexpr Screen kScreens[] = {{360}, {2160}};

double Luminance(const Rgba& c) {
    const auto lin = [](float v) { return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(const Rgba& a, const Rgba& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

} // namespace

TEST(Art, EveryPainterDrawsAtTwoVeryDifferentSizes) {
    for (const Screen& screen : kScreens) {
        const float pxPerUnit = screen.width / 80, pxPerRef = screen.width / 1080;
        for (const ArtSprite& s : Art::Sprites()) {
            SCOPED_TRACE(s.name + " at " + std::to_string(static_cast<int>(screen.width)));
            int w, h;
            Art::PixelSize(s, pxPerUnit, pxPerRef, w, h);
            ASSERT_GE(w, 1);
            const Pixmap img = Art::Render(s, w, h);
            ASSERT_EQ(img.Width(), w);
            ASSERT_EQ(img.Height(), h);
            EXPECT_EQ(img.AlphaMode(), Pixmap::Alpha::Straight);
            int opaque = 0, partial = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int a = img.AlphaAt(x, y);
                    opaque += a > 200;
                    partial += a > 0 && a <= 200;
                }
            const double area = static_cast<double>(w) * h;
            if (StartsWith(s.name, "background_")) {
                EXPECT_EQ(opaque, w * h) << "backgrounds cover the whole field";
                continue;
            }
            EXPECT_GT(opaque + partial, area * 0.01) << "blank";
            if (s.name != "rink") { EXPECT_GT(partial, 0) << "no anti-aliased edge"; }
            if (s.name != "rink" && s.name != "panel" && s.name != "panel_small" &&
                !StartsWith(s.name, "button") && !StartsWith(s.name, "switch")) {
                EXPECT_EQ(img.AlphaAt(0, 0), 0) << "corner should be clear";
            }
        }
    }
}

TEST(Art, RoundSpritesAreSolidInTheMiddle) {
    for (const char* name : {"bubble_1", "bubble_5", "bubble_9", "bubble_ice", "ball", "fireball_1",
                             "fireball_3", "pearl", "aim_dot", "button_round", "icon_bonus"}) {
        const ArtSprite* s = Art::Find(name);
        ASSERT_NE(s, nullptr) << name;
        const Pixmap img = Art::Render(*s, 120, 120);
        EXPECT_EQ(img.AlphaAt(60, 60), 255) << name;
        EXPECT_EQ(img.AlphaAt(1, 1), 0) << name;
        EXPECT_EQ(img.AlphaAt(118, 118), 0) << name;
    }
    // The lock is a ring: open in the middle so the bubble's number shows through.
    const Pixmap lock = Art::Render(*Art::Find("lock"), 120, 120);
    EXPECT_EQ(lock.AlphaAt(60, 60), 0);
}

TEST(Art, NumeralsAreWhiteAndReadable) {
    for (int n = 1; n <= 9; ++n) {
        const palette::BubbleTint t = palette::Bubbles[n - 1];
        EXPECT_GE(Contrast(palette::White, t.core), 4.5) << "bubble " << n;
        // Cool to warm: the rim's hue walks from blue towards red as the number grows.
        const Pixmap img = Art::Render(*Art::Find("bubble_" + std::to_string(n)), 200, 200);
        int white = 0;
        for (int y = 60; y < 140; ++y)
            for (int x = 60; x < 140; ++x) {
                const uint8_t* p = img.At(x, y);
                white += p[0] > 240 && p[1] > 240 && p[2] > 240;
            }
        EXPECT_GT(white, 300) << "bubble " << n << " numeral";
    }
    const auto warmth = [](const Rgba& c) { return c.r - c.b; };
    EXPECT_LT(warmth(palette::Bubbles[0].rim), 0);
    EXPECT_GT(warmth(palette::Bubbles[6].rim), 0.5f);
    // Text on the interface's surfaces.
    EXPECT_GE(Contrast(palette::White, palette::ButtonTop.Mix(palette::ButtonBottom, 0.5f)), 4.5);
    EXPECT_GE(
        Contrast(palette::White, palette::ButtonDisabled.Mix(palette::ButtonDisabled.Shade(-0.2f), 0.5f)),
        4.5);
    EXPECT_GE(Contrast(palette::White, palette::Panel), 4.5);
}

TEST(Art, TheRegistryHasWhatTheGameAsksFor) {
    std::set<std::string> names;
    for (const ArtSprite& s : Art::Sprites())
        EXPECT_TRUE(names.insert(s.name).second) << "duplicate " << s.name;
    for (int n = 1; n <= 9; ++n) EXPECT_TRUE(names.count("bubble_" + std::to_string(n)));
    for (int n = 1; n <= 12; ++n) EXPECT_TRUE(names.count("background_" + std::to_string(n)));
    for (const char* n :
         {"bubble_ice", "lock",          "lock_lose",      "ball",           "fireball_1",
          "fireball_2", "fireball_3",    "aim_dot",        "shell",          "pearl",
          "anchor",     "anchor_marker", "rink",           "plus1",          "star_lit",
          "star_unlit", "panel",         "button",         "button_pressed", "button_disabled",
          "icon_music", "icon_sound",    "icon_vibration", "icon_play",      "icon_back",
          "icon_shop",  "icon_gallery",  "icon_upgrade",   "icon_profile",   "icon_settings",
          "icon_bonus", "icon_lock",     "icon_tick"})
        EXPECT_TRUE(names.count(n)) << n;
    // Tap targets: every button is at least 48 dp (132 reference px on a 1080-wide, 411 dp screen).
    for (const ArtSprite& s : Art::Sprites())
        if (StartsWith(s.name, "button") || StartsWith(s.name, "switch")) {
            EXPECT_EQ(s.units, ArtUnits::Reference) << s.name;
            EXPECT_GE(std::min(s.width, s.height), 132) << s.name;
        }
    EXPECT_FLOAT_EQ(Art::Find("rink")->width, Art::Find("background_1")->width);
    EXPECT_EQ(Art::Find("nothing"), nullptr);
}

TEST(Art, RenderAllMatchesOneByOneAndRegistersWithTheEngine) {
    const auto all = Art::RenderAll(4.5f, 1.0f / 3, 4);
    ASSERT_EQ(all.size(), Art::Sprites().size());
    for (size_t i = 0; i < all.size(); i += 7) {
        int w, h;
        Art::PixelSize(Art::Sprites()[i], 4.5f, 1.0f / 3, w, h);
        const Pixmap one = Art::Render(Art::Sprites()[i], w, h);
        ASSERT_EQ(all[i].Width(), w);
        EXPECT_EQ(std::vector<uint8_t>(all[i].Data(), all[i].Data() + w * h * 4),
                  std::vector<uint8_t>(one.Data(), one.Data() + w * h * 4))
            << Art::Sprites()[i].name;
    }
    Art::Register();
    const Sprite* bubble = Sprite::Find("bubble_3");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->size.x, 11);
    Bitmap bmp(64, 64);
    bubble->paint(bmp);
    ASSERT_EQ(bmp.pixels.size(), 64u * 64 * 4);
    EXPECT_EQ(bmp.pixels[(32 * 64 + 32) * 4 + 3], 255);
    EXPECT_EQ(bmp.pixels[3], 0);
}

TEST(Art, HudTextStaysReadableOverEveryBackground) {
    // White text over the field sits on the HUD pill; check it against the brightest water at the top.
    const Pixmap pill = Art::Render(*Art::Find("hud_pill"), 420, 130);
    const uint8_t* p = pill.At(210, 65);
    const float pa = p[3] / 255.0f;
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "background_" + std::to_string(n);
        const Pixmap bg = Art::Render(*Art::Find(name), 90, 160);
        double worst = 1e9;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 90; ++x) {
                const uint8_t* b = bg.At(x, y);
                Rgba mixed;
                for (int c = 0; c < 3; ++c) {
                    const float v = (p[c] * pa + b[c] * (1 - pa)) / 255.0f;
                    (c == 0 ? mixed.r : c == 1 ? mixed.g : mixed.b) = v;
                }
                worst = std::min(worst, Contrast(palette::White, mixed));
            }
        EXPECT_GE(worst, 4.5) << name;
    }
}

TEST(Art, EveryRegisteredPictureComesOutTheSamePaintedBandByBand) {
    // A phone's size (the web paints ahead band by band there) and a small one; uneven bands.
    Art::Register();
    for (const float width : {412.0f * 2.625f * 0.6f, 240.0f}) {
        const float pxPerUnit = width / 80, pxPerRef = width / 1080;
        for (const Sprite* s : Sprite::All()) {
            if (!s->paint || !s->paintRows || !Art::Find(s->name)) continue;
            SCOPED_TRACE(s->name + " at " + std::to_string(static_cast<int>(width)));
            int w, h;
            Art::PixelSize(*Art::Find(s->name), pxPerUnit, pxPerRef, w, h);
            Bitmap whole(w, h), banded(w, h);
            s->paint(whole);
            for (int y = 0, band = 1; y < h; y += band, band = band * 3 % 37 + 1)
                s->paintRows(banded, y, std::min(h, y + band));
            s->finish(banded);
            ASSERT_EQ(banded.pixels.size(), whole.pixels.size());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < whole.pixels.size(); ++i)
                differ += banded.pixels[i] != whole.pixels[i];
            EXPECT_EQ(differ, 0u);
        }
    }
}
