#include "engine/render/ScreenArea.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace tp;

namespace {

// Interface art: 200 x 100 reference pixels.
const Sprite* Panel() {
    static const Sprite* s = [] {
        Sprite sp;
        sp.name = "test/screen-area-panel";
        sp.size = {200, 100};
        sp.units = Sprite::Units::Reference;
        sp.paint = [](Bitmap& b) { std::fill(b.pixels.begin(), b.pixels.end(), std::uint8_t(255)); };
        return Sprite::Register(sp);
    }();
    return s;
}

// The scale the insets and the banner's strip give is the one interface art is painted at, whether the
// interface or the renderer is made first, or the renderer alone.
TEST(ScreenArea, InterfaceArtIsPaintedAtTheInterfacesScaleWhicheverModuleIsMadeFirst) {
    // 720 x 1280 less 100 at the top and 60 at the bottom: 720 x 1120, 7/12 of the reference; a strip of
    // 120 reference pixels (70 screen pixels) leaves 720 x 1050, 1050/1920 of the reference.
    constexpr float kScale = 1050.0f / 1920;
    const ScreenArea::Insets insets{0, 100, 0, 60};
    auto interfaceFirst = [&](Engine& e) {
        e.Module<UiSystem>().SetSafeAreaInsets(insets);
        e.Module<UiSystem>().SetBannerStrip(120);
        e.Module<RenderSystem>();
    };
    auto rendererFirst = [&](Engine& e) {
        e.Module<RenderSystem>();
        e.Module<UiSystem>().SetSafeAreaInsets(insets);
        e.Module<UiSystem>().SetBannerStrip(120);
    };
    auto rendererAlone = [&](Engine& e) {
        e.Module<RenderSystem>();
        e.Module<ScreenArea>().SetSafeAreaInsets(insets);
        e.Module<ScreenArea>().SetBannerStrip(120);
    };
    const struct {
        const char* name;
        std::function<void(Engine&)> make;
    } cases[] = {{"interface first", interfaceFirst},
                 {"renderer first", rendererFirst},
                 {"renderer alone", rendererAlone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine({.screenWidth = 720, .screenHeight = 1280});
        c.make(engine);
        ScreenArea::Rect content = engine.Module<ScreenArea>().contentArea();
        EXPECT_NEAR(content.y0, 130, 1e-3);
        EXPECT_NEAR(content.y1, 1180, 1e-3);
        auto& render = engine.Module<RenderSystem>();
        EXPECT_NEAR(render.pixelsPerReferencePixel(), kScale, 1e-6);
        int w = 0, h = 0;
        ASSERT_NE(render.TextureOf(Panel(), &w, &h), nullptr);
        EXPECT_EQ(w, 109); // 200 * 1050/1920 = 109.4
        EXPECT_EQ(h, 55);  // 100 * 1050/1920 = 54.7
    }
}

} // namespace
