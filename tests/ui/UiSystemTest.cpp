#include "engine/ui/UiSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/TextDrawer.hpp"
#include "tests/render/TestFonts.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tp;

namespace {

// A canvas with one button; taps go through the real Input queue.
struct UiFixture {
    Engine engine;
    Scene& scene;
    GameObject& canvas;
    int clicks = 0;

    UiFixture(int w, int h)
        : engine({.screenWidth = w, .screenHeight = h}), scene(engine.activeScene()),
          canvas(scene.Create("Canvas")) {
        canvas.AddComponent<Canvas>();
    }
    GameObject& Widget(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& o = scene.Create(name, parent ? parent : &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return o;
    }
    Button& MakeButton(const char* name, Vec2 anchor, Vec2 pos, Vec2 size, int* counter) {
        GameObject& o = Widget(name, nullptr, anchor, pos, size);
        o.AddComponent<Image>();
        auto& b = o.AddComponent<Button>();
        b.onClick.push_back([counter] { ++*counter; });
        return b;
    }
    UiSystem& ui() { return engine.Module<UiSystem>(); }
    Input& input() { return engine.Module<Input>(); }
    void Tap(Vec2 p) {
        input().Down(0, p);
        engine.Step();
        input().Up(0, p);
        engine.Step();
    }
    static Vec2 Centre(UiSystem::Rect r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }
};

struct LayoutCase {
    const char* name;
    int w, h;
    UiSystem::Insets insets;
};

// The same layout on 9:16, 9:19.5 and 3:4 screens, with and without notches.
const LayoutCase kLayouts[] = {
    {"9:16 reference", 1080, 1920, {}},
    {"9:16 half size", 540, 960, {}},
    {"9:19.5 with notch and home bar", 1080, 2340, {0, 132, 0, 63}},
    {"3:4 tablet", 1536, 2048, {}},
    {"3:4 with side insets", 1536, 2048, {40, 20, 60, 30}},
};

TEST(UiLayout, AnchoredWidgetsLandInsideTheSafeAreaAtTheCanvasScale) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        UiFixture f(c.w, c.h);
        f.ui().SetSafeAreaInsets(c.insets);
        int clicks = 0;
        // Bottom centre, 360 reference pixels up; and a corner widget at the top right.
        f.MakeButton("Play", {0.5f, 0}, {0, 360}, {480, 160}, &clicks);
        GameObject& corner = f.Widget("Corner", nullptr, {1, 1}, {-100, -100}, {120, 120});
        corner.AddComponent<Image>();

        float safeW = float(c.w) - c.insets.left - c.insets.right;
        float safeH = float(c.h) - c.insets.top - c.insets.bottom;
        float k = std::min(safeW / 1080, safeH / 1920);
        EXPECT_FLOAT_EQ(f.ui().scale(), k);

        UiSystem::Rect play = f.ui().ScreenRect(*f.engine.Find("Play"));
        EXPECT_NEAR(play.x0, c.insets.left + safeW / 2 - 240 * k, 0.01f);
        EXPECT_NEAR(play.width(), 480 * k, 0.01f);
        EXPECT_NEAR(play.y0, c.insets.bottom + (360 - 80) * k, 0.01f);
        EXPECT_NEAR(play.height(), 160 * k, 0.01f);

        UiSystem::Rect r = f.ui().ScreenRect(corner);
        EXPECT_NEAR(r.x1, float(c.w) - c.insets.right - 40 * k, 0.01f);
        EXPECT_NEAR(r.y1, float(c.h) - c.insets.top - 40 * k, 0.01f);

        // Hit testing follows the same rects: inside presses, just outside does not.
        f.Tap(UiFixture::Centre(play));
        EXPECT_EQ(clicks, 1);
        f.Tap({play.x0 - 2, play.y0 + 1});
        f.Tap({play.x1 - 1, play.y1 + 2});
        EXPECT_EQ(clicks, 1);
    }
}

// A banner's strip along the bottom of the safe area: every canvas lays out above it (at the smaller
// area's scale), but the banner's own canvas, which fills it.
TEST(UiLayout, TheBannerStripIsKeptClearOfEveryCanvasButTheBanners) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        UiFixture f(c.w, c.h);
        f.ui().SetSafeAreaInsets(c.insets);
        f.ui().SetBannerStrip(160);
        GameObject& low = f.Widget("Low", nullptr, {0.5f, 0}, {0, 50}, {400, 100});
        low.AddComponent<Image>();
        GameObject& banner = f.scene.Create("Banner");
        banner.AddComponent<Canvas>().overBannerStrip = true;
        GameObject& strip = f.Widget("Strip", &banner, {0.5f, 0}, {0, 80}, {1080, 160});
        strip.AddComponent<Image>();

        UiSystem::Rect safe = f.ui().safeArea(), content = f.ui().contentArea();
        float kSafe = std::min(safe.width() / 1080, safe.height() / 1920);
        EXPECT_FLOAT_EQ(content.y0, safe.y0 + 160 * kSafe);
        EXPECT_EQ(content.y1, safe.y1);
        float k = std::min(content.width() / 1080, content.height() / 1920);
        EXPECT_FLOAT_EQ(f.ui().scale(), k);
        UiSystem::Rect l = f.ui().ScreenRect(low), b = f.ui().ScreenRect(strip);
        EXPECT_NEAR(l.y0, content.y0, 0.01f) << "the game's widget sits on the strip's top";
        EXPECT_NEAR(l.height(), 100 * k, 0.01f);
        EXPECT_NEAR(b.y0, safe.y0, 0.01f) << "the banner fills the strip";
        EXPECT_NEAR(b.y1, content.y0, 0.01f);

        f.ui().SetBannerStrip(0);
        EXPECT_NEAR(f.ui().ScreenRect(low).y0, safe.y0, 0.01f) << "no strip: the whole safe area";
    }
}

TEST(UiLayout, StretchedAnchorsAndLocalScaleAboutThePivot) {
    UiFixture f(1080, 2340); // 9:19.5: the canvas is 1080 x 2340 reference pixels
    GameObject& bar = f.scene.Create("Bar", &f.canvas);
    auto& rt = bar.AddComponent<RectTransform>();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {-40, 200}; // full width less 20 each side, 200 high, hanging from the top
    UiSystem::Rect r = f.ui().ScreenRect(bar);
    EXPECT_FLOAT_EQ(r.x0, 20);
    EXPECT_FLOAT_EQ(r.x1, 1060);
    EXPECT_FLOAT_EQ(r.y1, 2340);
    EXPECT_FLOAT_EQ(r.y0, 2140);

    // Half scale shrinks it and its children towards its pivot (top centre).
    GameObject& child = f.Widget("Child", &bar, {0.5f, 0.5f}, {0, 0}, {100, 100});
    bar.transform().SetLocalScale({0.5f, 0.5f, 1});
    r = f.ui().ScreenRect(bar);
    EXPECT_FLOAT_EQ(r.x0, 540 - 260);
    EXPECT_FLOAT_EQ(r.y1, 2340);
    EXPECT_FLOAT_EQ(r.y0, 2240);
    UiSystem::Rect c = f.ui().ScreenRect(child);
    EXPECT_FLOAT_EQ(c.width(), 50);
    EXPECT_FLOAT_EQ(UiFixture::Centre(c).y, 2290);
}

TEST(UiPress, AnUnpressableButtonIgnoresPressesAndStillBlocksWhatIsBelow) {
    UiFixture f(1080, 1920);
    int below = 0, top = 0;
    f.MakeButton("Below", {0.5f, 0.5f}, {0, 0}, {400, 400}, &below);
    Button& b = f.MakeButton("Top", {0.5f, 0.5f}, {0, 0}, {200, 200}, &top);
    b.interactable = false;
    f.Tap({540, 960});
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 0);
    EXPECT_FALSE(b.pressed());
    // Beside the top button the one below answers.
    f.Tap({540 + 150, 960});
    EXPECT_EQ(below, 1);
    // Pressable again: now it gets the press, as the topmost widget.
    b.interactable = true;
    f.Tap({540, 960});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(below, 1);
}

TEST(UiPress, TopmostWidgetWinsAndNonTargetsLetPressesThrough) {
    UiFixture f(1080, 1920);
    int clicks = 0;
    Button& b = f.MakeButton("Button", {0.5f, 0.5f}, {0, 0}, {400, 400}, &clicks);
    // A label child routes its press to the button above it in the hierarchy.
    f.Widget("Label", &b.gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 100}).AddComponent<Text>().text = "Go";
    f.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // A decoration drawn later but not a raycast target lets presses through...
    GameObject& glow = f.Widget("Glow", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 600});
    glow.AddComponent<Image>().raycastTarget = false;
    f.Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    // ...a panel drawn on top blocks them, and a hidden one no longer does.
    GameObject& panel = f.Widget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 800});
    panel.AddComponent<Image>();
    f.Tap({540, 960});
    EXPECT_EQ(clicks, 2);
    panel.SetActive(false);
    f.Tap({540, 960});
    EXPECT_EQ(clicks, 3);
    // A button on an inactive object cannot be pressed.
    b.gameObject().SetActive(false);
    f.Tap({540, 960});
    EXPECT_EQ(clicks, 3);
}

TEST(UiPress, APressNeedsTheTouchToBeginAndEndOnTheSameButton) {
    UiFixture f(1080, 1920);
    int a = 0, b = 0;
    Button& left = f.MakeButton("A", {0.5f, 0.5f}, {-300, 0}, {200, 200}, &a);
    f.MakeButton("B", {0.5f, 0.5f}, {300, 0}, {200, 200}, &b);
    Input& in = f.input();
    // Down on A, up on B: neither.
    in.Down(0, {240, 960});
    f.engine.Step();
    EXPECT_TRUE(left.pressed());
    in.Move(0, {840, 960});
    f.engine.Step();
    EXPECT_FALSE(left.pressed()); // dragged off: the pressed look goes
    in.Up(0, {840, 960});
    f.engine.Step();
    EXPECT_EQ(a + b, 0);
    // Down on A, off and back, up on A: a press.
    in.Down(0, {240, 960});
    f.engine.Step();
    in.Move(0, {540, 960});
    f.engine.Step();
    in.Move(0, {250, 950});
    f.engine.Step();
    EXPECT_TRUE(left.pressed());
    in.Up(0, {250, 950});
    f.engine.Step();
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(left.pressed());
    // A cancelled touch presses nothing.
    in.Down(0, {240, 960});
    f.engine.Step();
    in.Cancel(0, {240, 960});
    f.engine.Step();
    EXPECT_EQ(a, 1);
}

// Polls the touches the way the game's ball does.
class TouchLog : public Behaviour {
  public:
    std::vector<std::string> seen;
    void Update() override {
        if (Input::touchCount() > 0) seen.push_back(ToString(Input::GetTouch(0).phase));
    }
};

TEST(UiPress, APressStillReachesTheGamesTouchPolling) {
    UiFixture f(1080, 1920);
    int clicks = 0;
    f.MakeButton("Button", {0.5f, 0.5f}, {0, 0}, {400, 400}, &clicks);
    auto& log = f.scene.Create("Poller").AddComponent<TouchLog>();
    f.engine.Step();
    f.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"began", "ended"}));
}

TEST(UiPress, AHandlerThatHidesItsPanelDoesNotPressWhatWasUnderIt) {
    UiFixture f(1080, 1920);
    int under = 0, close = 0;
    f.MakeButton("Under", {0.5f, 0.5f}, {0, 0}, {400, 400}, &under);
    GameObject& panel = f.Widget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 600});
    panel.AddComponent<Image>();
    GameObject& x = f.Widget("Close", &panel, {0.5f, 0.5f}, {0, 0}, {200, 200});
    x.AddComponent<Image>();
    x.AddComponent<Button>().onClick.push_back([&] {
        ++close;
        panel.SetActive(false);
    });
    f.Tap({540, 960});
    EXPECT_EQ(close, 1);
    EXPECT_EQ(under, 0);
    f.Tap({540, 960});
    EXPECT_EQ(under, 1);
}

} // namespace

namespace {

TEST(UiText, ATextTooLongOrTooTallForItsBoxIsDrawnJustSmallEnoughToFit) {
    Font::Install(Font::Face::Display, test::DisplayFont());
    Font::Install(Font::Face::Body, test::TextFont());
    struct Case {
        const char* text;
        Vec2 box;   // reference pixels
        float size; // asked for, reference pixels
        bool shrinks;
    } cases[] = {
        {"Sample advertisement", {800, 140}, 80, true}, // wider than its box
        {"OK", {800, 140}, 80, false},                  // fits: drawn as asked
        {"one\ntwo\nthree", {800, 140}, 80, true},      // three lines in a one-line box
        {"", {800, 140}, 80, false},
    };
    for (auto [w, h] : {std::pair{1080, 1920}, {780, 1688}, {1536, 2048}}) {
        UiFixture f(w, h);
        float k = f.ui().scale();
        for (const Case& c : cases) {
            GameObject& o = f.Widget(c.text, nullptr, {0.5f, 0.5f}, {0, 0}, c.box);
            auto& t = o.AddComponent<Text>();
            t.text = c.text;
            t.fontSize = c.size;
            std::string what =
                std::string("\"") + c.text + "\" on " + std::to_string(w) + "x" + std::to_string(h);
            float px = f.ui().TextPixels(o);
            UiSystem::Rect r = f.ui().ScreenRect(o);
            if (!c.shrinks) {
                EXPECT_FLOAT_EQ(px, c.size * k) << what;
                continue;
            }
            EXPECT_LT(px, c.size * k) << what;
            EXPECT_LE(TextDrawer::Measure(TextDrawer::Face::Display, c.text, px), r.width() + 0.01f) << what;
            EXPECT_LE(TextDrawer::BlockHeight(TextDrawer::Face::Display, c.text, px), r.height() + 0.01f)
                << what;
            // Just small enough: the box is full one way or the other.
            float fill =
                std::max(TextDrawer::Measure(TextDrawer::Face::Display, c.text, px) / r.width(),
                         TextDrawer::BlockHeight(TextDrawer::Face::Display, c.text, px) / r.height());
            EXPECT_GT(fill, 0.99f) << what;
        }
    }
}

// Glyphs are textures of the renderer: when it is made anew (the screen's size changed, a window came and
// went) the interface must drop the old ones and bake new, whichever module came first.
TEST(UiText, TextStillShowsAfterTheRendererIsMadeAnew) {
    Font::Install(Font::Face::Display, test::DisplayFont());
    auto lit = [](const Bitmap& b) {
        int n = 0;
        for (std::size_t i = 0; i < b.pixels.size(); i += 4) n += b.pixels[i] > 200 && b.pixels[i + 2] > 200;
        return n;
    };
    const struct {
        const char* name;
        std::function<void(Engine&)> remake;
    } remakes[] = {
        {"the screen's size changed",
         [](Engine& e) { e.SetScreenSize(360, 720); }}, // the same scale: the same glyphs
        {"a window's renderer came and went",
         [](Engine& e) { e.Module<RenderSystem>().AttachRenderer(nullptr); }},
    };
    for (bool interfaceFirst : {false, true}) {
        for (const auto& r : remakes) {
            SCOPED_TRACE(std::string(r.name) + (interfaceFirst ? ", interface made first" : ""));
            UiFixture f(360, 640);
            if (!interfaceFirst) f.engine.Module<RenderSystem>();
            auto& label = f.Widget("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {900, 400}).AddComponent<Text>();
            label.text = "88";
            label.fontSize = 300;
            f.engine.Module<RenderSystem>();
            f.engine.Step();
            ASSERT_GT(lit(f.engine.Module<RenderSystem>().ReadPixels()), 100);
            r.remake(f.engine);
            f.engine.Step();
            EXPECT_GT(lit(f.engine.Module<RenderSystem>().ReadPixels()), 100);
        }
    }
}

} // namespace

namespace {

TEST(UiLayout, ABleedingBackdropReachesTheScreensEdgesAndItsChildrenStayInTheSafeArea) {
    UiFixture f(1440, 3200);
    f.ui().SetSafeAreaInsets({0, 160, 0, 96});
    GameObject& backdrop = f.Widget("Backdrop", nullptr, {0, 0}, {0, 0}, {0, 0});
    auto& rt = *backdrop.GetComponent<RectTransform>();
    rt.anchorMax = {1, 1};
    rt.bleed = true;
    backdrop.AddComponent<Image>();
    GameObject& child = f.Widget("Child", &backdrop, {0.5f, 1}, {0, -50}, {200, 100});
    UiSystem::Rect r = f.ui().ScreenRect(backdrop);
    EXPECT_EQ(r.x0, 0);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.x1, 1440);
    EXPECT_EQ(r.y1, 3200);
    EXPECT_EQ(f.ui().Raycast({720, 3150}), &backdrop) << "it takes presses in the notch too";
    UiSystem::Rect c = f.ui().ScreenRect(child);
    EXPECT_NEAR(c.y1, 3200 - 160, 0.5f) << "laid out in the safe area, below the notch";
    // A backdrop that stops short of the safe area's edge does not jump to the screen's.
    rt.anchorMax = {1, 0.5f};
    r = f.ui().ScreenRect(backdrop);
    EXPECT_EQ(r.y0, 0);
    EXPECT_LT(r.y1, 3200 - 160);
}

} // namespace
