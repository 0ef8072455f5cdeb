// The widget builder: where its rects land, and which of its widgets take presses.
#include "engine/ui/WidgetBuilder.hpp"

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/ui/UiSystem.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace {

struct Screen {
    Engine engine;
    Scene& scene;
    GameObject& canvas;

    Screen(int w, int h)
        : engine({.screenWidth = w, .screenHeight = h}), scene(engine.activeScene()),
          canvas(scene.Create("Canvas")) {
        canvas.AddComponent<Canvas>();
    }
    UiSystem& ui() { return engine.Module<UiSystem>(); }
    void Tap(Vec2 p) {
        engine.Module<Input>().Down(0, p);
        engine.Step();
        engine.Module<Input>().Up(0, p);
        engine.Step();
    }
};

TEST(WidgetBuilder, PicturesAndTextsLetPressesThroughUnlessTheyAskToTakeThem) {
    struct Case {
        const char* what;
        bool text;
        ui::Presses presses;
        int clicks;
    } cases[] = {
        {"a picture", false, ui::Presses::PassThrough, 1},
        {"a picture that takes presses", false, ui::Presses::Take, 0},
        {"a text", true, ui::Presses::PassThrough, 1},
        {"a text that takes presses", true, ui::Presses::Take, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen f(1080, 1920);
        int clicks = 0;
        GameObject& button = ui::Widget(f.scene, f.canvas, "Button", {0.5f, 0.5f}, {0, 0}, {400, 400});
        ui::AddImage(button, nullptr, {1, 1, 1, 1}, ui::Presses::Take);
        ui::AddButton(button, [&] { ++clicks; });
        // Drawn after the button, over all of it.
        GameObject& cover = ui::Stretch(f.scene, f.canvas, "Cover");
        if (c.text)
            ui::AddText(cover, "cover", 40, {1, 1, 1, 1}, Text::Font::Display, Text::Align::Center,
                        c.presses);
        else
            ui::AddImage(cover, nullptr, {1, 1, 1, 1}, c.presses);
        f.Tap({540, 960});
        EXPECT_EQ(clicks, c.clicks);
    }

    // Left to their defaults, a picture and a text let presses through, the text white, Display, centred.
    Screen f(1080, 1920);
    GameObject& o = ui::Stretch(f.scene, f.canvas, "Label");
    EXPECT_FALSE(ui::AddImage(o, nullptr).raycastTarget);
    Text& plain = ui::AddText(o, "Play", 64);
    EXPECT_EQ(plain.text, "Play");
    EXPECT_EQ(plain.fontSize, 64);
    EXPECT_EQ(plain.color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(plain.font, Text::Font::Display);
    EXPECT_EQ(plain.alignment, Text::Align::Center);
    EXPECT_FALSE(plain.raycastTarget);
    Text& given = ui::AddText(ui::Stretch(f.scene, o, "Caption"), "Best", 30, Color::Hex(0xE8FBFF),
                              Text::Font::Body, Text::Align::Right);
    EXPECT_EQ(given.color, Color::Hex(0xE8FBFF));
    EXPECT_EQ(given.font, Text::Font::Body);
    EXPECT_EQ(given.alignment, Text::Align::Right);
}

TEST(WidgetBuilder, EachRectLandsWhereItsAnchorsPositionSizeAndPivotSay) {
    Screen f(1080, 1920); // the reference canvas, a screen pixel per reference pixel
    // Hanging by its top-left corner, 60 in from the canvas's top-left.
    GameObject& badge = ui::Rect(f.scene, f.canvas, "Badge", {0, 1}, {0, 1}, {60, -60}, {340, 80}, {0, 1});
    // Centred 130 below the top edge's middle.
    GameObject& title = ui::Widget(f.scene, f.canvas, "Title", {0.5f, 1}, {0, -130}, {900, 120});
    GameObject& fill = ui::Stretch(f.scene, title, "Fill");
    struct Expect {
        GameObject* widget;
        float x0, y0, x1, y1;
    } expects[] = {
        {&badge, 60, 1780, 400, 1860}, {&title, 90, 1730, 990, 1850}, {&fill, 90, 1730, 990, 1850}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.widget->name);
        UiSystem::Rect r = f.ui().ScreenRect(*e.widget);
        EXPECT_FLOAT_EQ(r.x0, e.x0);
        EXPECT_FLOAT_EQ(r.y0, e.y0);
        EXPECT_FLOAT_EQ(r.x1, e.x1);
        EXPECT_FLOAT_EQ(r.y1, e.y1);
    }

    // Under a notch: a backdrop reaches the screen's edges, a stretched widget stops at the safe area.
    Screen notched(1440, 3200);
    notched.ui().SetSafeAreaInsets({0, 160, 0, 96});
    GameObject& backdrop = ui::Backdrop(notched.scene, notched.canvas, "Dim");
    GameObject& area = ui::Stretch(notched.scene, notched.canvas, "Area");
    UiSystem::Rect b = notched.ui().ScreenRect(backdrop), a = notched.ui().ScreenRect(area);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.y1, 3200);
    EXPECT_NEAR(a.y0, 96, 0.5f);
    EXPECT_NEAR(a.y1, 3200 - 160, 0.5f);
}

} // namespace
} // namespace tp
