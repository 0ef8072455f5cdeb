#include "engine/render/RenderSystem.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

using namespace tp;

namespace {

// A flat square, so pixels can be read back exactly.
const Sprite* Square() {
    static const Sprite* s = [] {
        Sprite sp;
        sp.name = "test/square";
        sp.size = {10, 10};
        sp.paint = [](Bitmap& b) { std::fill(b.pixels.begin(), b.pixels.end(), std::uint8_t(255)); };
        return Sprite::Register(sp);
    }();
    return s;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb PixelAt(const Bitmap& b, int x, int yUp) {
    const std::uint8_t* p =
        &b.pixels[(std::size_t(b.height - 1 - yUp) * std::size_t(b.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

struct WorldFixture {
    Engine engine{{.screenWidth = 200, .screenHeight = 400}};
    Scene& scene = engine.activeScene();
    Camera& camera;
    WorldFixture() : camera(scene.Create("Main Camera").AddComponent<Camera>()) {
        camera.gameObject().tag = "MainCamera";
        camera.orthographicSize = 20; // 10 pixels per world unit
        camera.backgroundColor = Color::Hex(0x000000);
    }
    SpriteRenderer& Put(Vec3 at, Color c, int order) {
        auto& r = scene.Create("Square").AddComponent<SpriteRenderer>();
        r.transform().SetPosition(at);
        r.sprite = Square();
        r.color = c;
        r.sortingOrder = order;
        return r;
    }
    Bitmap Draw() {
        auto& render = engine.Module<RenderSystem>();
        engine.Step();
        return render.ReadPixels();
    }
};

TEST(RenderWorld, SortingOrderThenCreationOrderDecideWhatIsOnTop) {
    WorldFixture f;
    f.Put({0, 0, 0}, Color::Hex(0xff0000), 5);
    f.Put({0, 0, 0}, Color::Hex(0x00ff00), 0); // created later, but sorted below
    f.Put({5, 0, 0}, Color::Hex(0x0000ff), 1);
    f.Put({5, 0, 0}, Color::Hex(0xffff00), 1); // same order: the later one is on top
    Bitmap b = f.Draw();
    EXPECT_EQ(PixelAt(b, 100, 200), (Rgb{255, 0, 0}));
    EXPECT_EQ(PixelAt(b, 150, 200), (Rgb{255, 255, 0}));
}

TEST(RenderWorld, TheCameraPositionAndRotationMoveThePicture) {
    WorldFixture f;
    f.Put({0, 10, 0}, Color::Hex(0xffffff), 0); // 100 pixels above the centre
    Bitmap b = f.Draw();
    EXPECT_EQ(PixelAt(b, 100, 300), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(b, 100, 200), (Rgb{0, 0, 0}));
    // A camera moved up by 10 sees it in the middle.
    f.camera.transform().SetPosition({0, 10, -10});
    b = f.Draw();
    EXPECT_EQ(PixelAt(b, 100, 200), (Rgb{255, 255, 255}));
    // A camera turned 90 degrees anticlockwise sees what was above it on its right.
    f.camera.transform().SetPosition({0, 0, -10});
    f.camera.transform().SetEulerAngles({0, 0, 90});
    b = f.Draw();
    EXPECT_EQ(PixelAt(b, 100, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(b, 195, 200), (Rgb{255, 255, 255}));
}

// A camera fitted to a part of the screen: viewport coordinates and the half-height are the rect's, the
// picture is centred on it and still drawn over the whole screen.
TEST(RenderWorld, ACameraRectPlacesTheViewOnPartOfTheScreen) {
    WorldFixture f;
    f.camera.rect = {0, 0.25f, 1, 0.5f}; // the middle half: 200 x 200 pixels from y 100 up
    f.camera.orthographicSize = 10;      // still 10 pixels per world unit
    EXPECT_FLOAT_EQ(f.camera.aspect(), 1);
    Vec3 v = f.camera.ScreenToViewportPoint({100, 100, 0});
    EXPECT_FLOAT_EQ(v.x, 0.5f);
    EXPECT_FLOAT_EQ(v.y, 0);
    Vec3 w = f.camera.ScreenToWorldPoint({150, 250, 0});
    EXPECT_NEAR(w.x, 5, 1e-4);
    EXPECT_NEAR(w.y, 5, 1e-4);
    Vec3 back = f.camera.WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 150, 1e-3);
    EXPECT_NEAR(back.y, 250, 1e-3);
    // The world's origin is drawn at the rect's centre; a square beyond the rect still shows.
    f.Put({0, 0, 0}, Color::Hex(0xffffff), 0);
    f.Put({0, -15, 0}, Color::Hex(0x00ff00), 0);
    Bitmap b = f.Draw();
    EXPECT_EQ(PixelAt(b, 100, 200), (Rgb{255, 255, 255}));
    EXPECT_EQ(PixelAt(b, 100, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelAt(b, 100, 120), (Rgb{0, 0, 0}));
}

TEST(RenderWorld, TintsAlphaAndTheEnabledFlag) {
    WorldFixture f;
    auto& r = f.Put({0, 0, 0}, Color::Hex(0xffffff, 0.5f), 0);
    r.materialColor = Color::Hex(0x00ff00);
    Bitmap b = f.Draw();
    Rgb half = PixelAt(b, 100, 200);
    EXPECT_EQ(half.r, 0);
    EXPECT_NEAR(half.g, 128, 2); // half green over black
    r.SetEnabled(false);
    b = f.Draw();
    EXPECT_EQ(PixelAt(b, 100, 200), (Rgb{0, 0, 0}));
}

// The bottom of a frame that stays (an opaque picture over the whole view and what lies on it) is drawn
// once and kept: any change in it shows in the very next frame.
TEST(RenderWorld, AKeptBackdropShowsEveryChangeBeneathItsTopAtOnce) {
    static std::uint8_t shade = 100; // what the painter below paints: a repaint changes it
    static const Sprite* painted = [] {
        Sprite sp;
        sp.name = "test/shade";
        sp.size = {10, 10};
        sp.paint = [](Bitmap& b) {
            for (std::size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = i % 4 == 3 ? 255 : shade;
        };
        return Sprite::Register(sp);
    }();
    struct Layers {
        WorldFixture& f;
        SpriteRenderer &cover, &middle, &top;
    };
    struct Case {
        const char* name;
        std::function<void(Layers&)> change;
        Rgb a, b, c; // at the middle square, the top square, and where only the cover shows
    };
    const Rgb grey{64, 64, 64}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    const Case cases[] = {
        {"nothing", [](Layers&) {}, red, green, grey},
        {"the cover recoloured", [&](Layers& l) { l.cover.color = Color::Hex(0x0000ff); }, red, green, blue},
        {"the middle moved",
         [](Layers& l) {
             l.middle.transform().SetPosition({5, 15, 0});
         },
         grey, green, red},
        {"the middle hidden", [](Layers& l) { l.middle.SetEnabled(false); }, grey, green, grey},
        {"the middle's sprite swapped", [&](Layers& l) { l.middle.sprite = painted; }, Rgb{100, 0, 0}, green,
         grey},
        {"the top tinted", [](Layers& l) { l.top.color = Color::Hex(0x0000ff); }, red, blue, grey},
        {"a layer put in between",
         [](Layers& l) {
             l.f.Put({5, 15, 0}, Color::Hex(0xffff00), 1);
         },
         red, green, Rgb{255, 255, 0}},
        {"the cover hidden", [](Layers& l) { l.cover.SetEnabled(false); }, red, green, Rgb{0, 0, 0}},
        {"without a cover, the clear's colour changed",
         [](Layers& l) {
             l.cover.SetEnabled(false);
             l.f.Draw();
             l.f.Draw(); // kept again, from the clear up
             l.f.camera.backgroundColor = Color::Hex(0x0000ff);
         },
         red, green, blue},
        {"the cover painted anew",
         [](Layers& l) {
             l.cover.sprite = painted;
             l.cover.color = Color::Hex(0xffffff);
             l.f.Draw();
             l.f.Draw(); // kept again
             shade = 32;
             l.f.engine.Module<RenderSystem>().GenerateTextures();
         },
         red, green, Rgb{32, 32, 32}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        shade = 100;
        WorldFixture f;
        SpriteRenderer& cover = f.Put({0, 0, 0}, Color::Hex(0x404040), 0);
        cover.transform().SetLocalScale({3, 5, 1}); // 300 x 500 pixels over the 200 x 400 view
        Layers l{f, cover, f.Put({-5, 5, 0}, Color::Hex(0xff0000), 1),
                 f.Put({5, -5, 0}, Color::Hex(0x00ff00), 2)};
        for (int i = 0; i < 3; ++i) f.Draw();
        k.change(l);
        Bitmap b = f.Draw();
        EXPECT_EQ(PixelAt(b, 50, 250), k.a);
        EXPECT_EQ(PixelAt(b, 150, 150), k.b);
        EXPECT_EQ(PixelAt(b, 150, 350), k.c);
    }
}

TEST(RenderWorld, ASizeWithinAPixelOfThePaintedOneDrawsThePaintedPixelsUnscaled) {
    // A one-pixel checker shows any scaling at all: it blurs or drops a column.
    static const Sprite* checker = [] {
        Sprite sp;
        sp.name = "test/checker";
        sp.size = {10, 10};
        sp.paint = [](Bitmap& b) {
            for (int y = 0; y < b.height; ++y)
                for (int x = 0; x < b.width; ++x) {
                    std::uint8_t* p = &b.pixels[(std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4];
                    p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
                    p[3] = 255;
                }
        };
        return Sprite::Register(sp);
    }();
    for (float scale : {0.996f, 1.0f, 1.004f}) {
        SCOPED_TRACE(scale);
        WorldFixture f;
        f.camera.backgroundColor = Color::Hex(0x0000ff);
        auto& r = f.Put({0, 0, 0}, Color::Hex(0xffffff), 0);
        r.sprite = checker;
        r.transform().SetLocalScale({scale, scale, 1});
        Bitmap b = f.Draw();
        // 100 x 100 pixels from (50, 150) down: the painted ones, the background around them.
        int wrong = 0;
        for (int y = 149; y <= 250; ++y)
            for (int x = 49; x <= 150; ++x) {
                Rgb want = x < 50 || x > 149 || y < 150 || y > 249 ? Rgb{0, 0, 255}
                           : (x - 50 + y - 150) % 2                ? Rgb{255, 255, 255}
                                                                   : Rgb{0, 0, 0};
                wrong += !(PixelAt(b, x, 399 - y) == want);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RenderWorld, ATrailLeavesARibbonAlongThePathThatFades) {
    WorldFixture f;
    auto& o = f.scene.Create("Ball");
    auto& t = o.AddComponent<TrailRenderer>();
    t.time = 1;
    t.startWidth = t.endWidth = 2;
    t.startColor = t.endColor = Color::Hex(0xffffff, 1);
    auto& render = f.engine.Module<RenderSystem>();
    for (int i = 0; i <= 10; ++i) {
        o.transform().SetPosition({-5 + float(i), 0, 0});
        f.engine.Step();
    }
    Bitmap b = render.ReadPixels();
    EXPECT_GT(PixelAt(b, 60, 200).r, 200); // the path, drawn solid in its middle
    EXPECT_EQ(PixelAt(b, 60, 230).r, 0);   // well off the path
    // Once emitting stops and the points age out, nothing is left.
    t.emitting = false;
    f.engine.RunFor(1.1);
    b = render.ReadPixels();
    EXPECT_EQ(PixelAt(b, 60, 200).r, 0);
    EXPECT_TRUE(t.points().empty());
}

// Between frames (the interface's art is fetched after the world is drawn) world art is sized by the
// camera the frame was drawn through, as long as it is still the one in use.
namespace {
// A picture whose every row has a colour of its own (red = the row), painted whole or band by band; the
// calls are counted.
struct Painted {
    int whole = 0, bands = 0, finishes = 0;
};
Painted painted;
void PaintRows(Bitmap& b, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < b.width; ++x) {
            std::uint8_t* p = &b.pixels[(std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(y), p[1] = std::uint8_t(255 - y), p[2] = 7, p[3] = 255;
        }
}
const Sprite* Rows() {
    static const Sprite* s = [] {
        Sprite sp;
        sp.name = "test/rows";
        sp.size = {10, 10};
        sp.paint = [](Bitmap& b) { ++painted.whole, PaintRows(b, 0, b.height); };
        sp.paintRows = [](Bitmap& b, int y0, int y1) { ++painted.bands, PaintRows(b, y0, y1); };
        sp.finish = [](Bitmap&) { ++painted.finishes; };
        return Sprite::Register(sp);
    }();
    return s;
}
// Row y of the picture 200 pixels high drawn 1:1 in the middle of the fixture's screen.
Rgb RowOnScreen(const Bitmap& frame, int y) {
    return PixelAt(frame, 100, 299 - y);
}
} // namespace

TEST(RenderTextures, APicturePaintedAheadIsDrawnAsPaintedWithoutPaintingItAgain) {
    for (double budget : {1e9, 1e-9}) { // all of it in one frame; one band a frame, drawn half done
        SCOPED_TRACE(budget);
        WorldFixture f;
        painted = {};
        auto& render = f.engine.Module<RenderSystem>();
        render.paintAheadMs = budget;
        SpriteRenderer& r = f.Put({0, 0, 0}, Color::Hex(0xffffff), 0);
        r.sprite = Rows();
        r.SetEnabled(false);
        f.Draw();
        // Painted for a zoom not in use yet (the first frame painted it for this one: 100 x 100).
        render.PaintAhead(Rows(), 20);
        f.Draw();
        f.Draw();
        bool finished = false;
        EXPECT_TRUE(render.PaintedAhead(Rows(), &finished));
        EXPECT_EQ(finished, budget > 1);
        r.SetEnabled(true);
        f.camera.orthographicSize = 10; // 20 pixels a unit: 200 x 200
        Bitmap frame = f.Draw();
        EXPECT_FALSE(render.PaintedAhead(Rows())) << "taken by the draw";
        EXPECT_EQ(painted.whole, 1) << "the first frame's only";
        EXPECT_EQ(painted.finishes, 1);
        EXPECT_GE(painted.bands, budget > 1 ? 1 : 3) << "a slow frame paints a band, the draw the rest";
        for (int y : {0, 1, 8, 9, 100, 198, 199}) EXPECT_EQ(RowOnScreen(frame, y), (Rgb{y, 255 - y, 7})) << y;
    }
}

TEST(RenderTextures, OnlyPicturesNotHeldAtTheirSizeArePaintedAhead) {
    WorldFixture f;
    painted = {};
    auto& render = f.engine.Module<RenderSystem>();
    f.Put({0, 0, 0}, Color::Hex(0xffffff), 0).sprite = Rows();
    f.Draw();
    render.PaintAhead(Rows(), 10);
    EXPECT_FALSE(render.PaintedAhead(Rows())) << "drawn at that size already";
    render.PaintAhead(Square(), 10); // painted whole only: nothing to slice
    EXPECT_FALSE(render.PaintedAhead(Square()));
    render.PaintAhead(Rows(), 20);
    render.PaintAhead(Rows(), 20);
    EXPECT_TRUE(render.PaintedAhead(Rows()));
    // The camera zooms in to 20 pixels a unit: the painted picture is taken, once.
    f.camera.orthographicSize = 10;
    f.Draw();
    EXPECT_FALSE(render.PaintedAhead(Rows()));
    EXPECT_EQ(painted.whole, 1) << "only the first frame's";
    EXPECT_EQ(painted.finishes, 1);
}

TEST(RenderTextures, WorldArtFetchedBetweenFramesFollowsTheCameraInUse) {
    WorldFixture f;
    auto& render = f.engine.Module<RenderSystem>();
    f.Put({0, 0, 0}, Color::Hex(0xffffff), 0);
    f.Draw();
    int w = 0;
    render.TextureOf(Square(), &w);
    EXPECT_EQ(w, 100); // 10 units at 10 pixels a unit
    f.camera.orthographicSize = 10;
    render.TextureOf(Square(), &w);
    EXPECT_EQ(w, 200) << "the frame's camera zoomed in";
    f.Draw();
    // That camera switched off and another one, wider, in use before any tick: the new one counts.
    f.camera.SetEnabled(false);
    auto& other = f.scene.Create("Other Camera").AddComponent<Camera>();
    other.orthographicSize = 40;
    render.TextureOf(Square(), &w);
    EXPECT_EQ(w, 50);
}

TEST(RenderScreenshot, TheFrameIsWrittenAsAPngOfTheScreensPixels) {
    WorldFixture f;
    f.Put({-5, 10, 0}, Color::Hex(0xff0000), 0);
    f.Put({5, -10, 0}, Color::Hex(0x2080ff, 0.5f), 1);
    const Bitmap b = f.Draw();
    auto& render = f.engine.Module<RenderSystem>();
    const auto path = std::filesystem::temp_directory_path() / "tidepop-render-test.png";
    std::string error;
    ASSERT_TRUE(render.SaveScreenshot(path.string(), error)) << error;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->w, b.width);
    ASSERT_EQ(png->h, b.height);
    // Byte for byte what was on the screen, top row first.
    const auto* rows = static_cast<const std::uint8_t*>(png->pixels);
    const std::size_t rowBytes = std::size_t(b.width) * 4;
    int differ = 0;
    for (std::size_t y = 0; y < std::size_t(png->h); ++y)
        differ += std::memcmp(rows + y * std::size_t(png->pitch), &b.pixels[y * rowBytes], rowBytes) != 0;
    SDL_FreeSurface(png);
    EXPECT_EQ(differ, 0) << "rows differ";
    EXPECT_EQ(PixelAt(b, 50, 300), (Rgb{255, 0, 0})) << "the red square, upper left";

    EXPECT_FALSE(render.SaveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
