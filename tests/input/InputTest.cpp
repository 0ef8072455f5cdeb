#include "engine/input/Input.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/input/AppLifecycle.hpp"
#include "engine/render/Camera.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct InputTest : ::testing::Test {
    Engine engine;
    Input& input = engine.Module<Input>();
    TouchPhase PhaseAfterFrame() {
        engine.Step();
        return Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase(-1);
    }
};

TEST_F(InputTest, DownAndUpBetweenTwoFramesIsSeenAsBeganThenEnded) {
    input.Down(0, {10, 20});
    input.Up(0, {10, 20});
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Began);
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Ended);
    engine.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// What the game reads, the recorders see: every position to the nearest eighth of a pixel.
TEST_F(InputTest, PositionsAreKeptToAnEighthOfAPixelForTheGameAndItsRecorders) {
    const struct {
        Vec2 in, kept;
    } cases[] = {{{10, 20}, {10, 20}},
                 {{10.07f, 19.94f}, {10.125f, 20}},
                 {{540.3333f, 1500.77f}, {540.375f, 1500.75f}},
                 {{-3.1f, 0.01f}, {-3.125f, 0}}};
    for (const auto& c : cases) {
        std::vector<Vec2> seen;
        input.onQueued.Connect([&](const Input::Event& e) { seen.push_back(e.position); });
        input.Down(0, c.in);
        ASSERT_EQ(PhaseAfterFrame(), TouchPhase::Began);
        EXPECT_EQ(Input::GetTouch(0).position, c.kept) << c.in.x << ", " << c.in.y;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.kept);
        input.onQueued.Clear();
        input.Up(0, c.in);
        engine.Step(2);
    }
}

TEST_F(InputTest, AHeldFingerIsStationaryAndAMoveIsMoved) {
    input.Down(0, {10, 20});
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Began);
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Stationary);
    input.Move(0, {15, 20});
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(15, 20));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(5, 0));
    input.Cancel(0, {15, 20});
    EXPECT_EQ(PhaseAfterFrame(), TouchPhase::Canceled);
}

TEST(CameraTest, ConversionsMatchHandComputedValues) {
    Engine engine({.screenWidth = 1080, .screenHeight = 1920});
    GameObject& o = engine.activeScene().Create("Main Camera");
    o.tag = "MainCamera";
    auto& cam = o.AddComponent<Camera>();
    cam.orthographicSize = 71.1f;
    o.transform().SetPosition({0, 0, -10});
    Vec3 topRight = cam.ScreenToWorldPoint({1080, 1920, -10});
    EXPECT_NEAR(topRight.x, 40.0, 0.01);
    EXPECT_NEAR(topRight.y, 71.1, 1e-4);
    Vec3 v = cam.WorldToViewportPoint({0, 62.7f, 0});
    EXPECT_NEAR(v.x, 0.5, 1e-6);
    EXPECT_NEAR(v.y, (62.7 / 71.1 + 1) / 2, 1e-6);
    Vec3 w = cam.ViewportToWorldPoint({0.05f, 0.92f, 0});
    EXPECT_NEAR(w.x, -0.9 * 39.99375, 1e-3);
    EXPECT_NEAR(w.y, 0.84 * 71.1, 1e-3);
    EXPECT_NEAR(cam.ScreenToViewportPoint({540, 480, 0}).y, 0.25, 1e-6);
    EXPECT_EQ(Camera::main(), &cam);
}

// The system's requests, from SDL's events as the window and web loops hand them on.
TEST(SystemRequestsTest, BackAndHideReachTheGameWhenTheFrameReadsItsInputAndLeavingAtOnce) {
    auto key = [](SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    };
    auto window = [](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(id);
        return e;
    };
    auto app = [](SDL_EventType type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    struct Case {
        const char* name;
        SDL_Event event;
        int backs, hides, leaves;
    };
    const Case cases[] = {
        {"Escape", key(SDL_SCANCODE_ESCAPE), 1, 0, 0},
        {"Android back", key(SDL_SCANCODE_AC_BACK), 1, 0, 0},
        {"a held key repeating", key(SDL_SCANCODE_ESCAPE, true), 0, 0, 0},
        {"another key", key(SDL_SCANCODE_SPACE), 0, 0, 0},
        {"window hidden (natively also while a new window is mapped)", window(SDL_WINDOWEVENT_HIDDEN), 0, 0,
         0},
        {"window minimised", window(SDL_WINDOWEVENT_MINIMIZED), 0, 1, 0},
        {"window focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), 0, 0, 0},
        {"app to the background", app(SDL_APP_WILLENTERBACKGROUND), 0, 1, 0},
        {"app terminating", app(SDL_APP_TERMINATING), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        AppLifecycle& life = engine.Module<AppLifecycle>();
        int backs = 0, hides = 0, leaves = 0;
        life.onBack.Connect([&] { ++backs; });
        life.onHidden.Connect([&] { ++hides; });
        life.onLeaving.Connect([&] { ++leaves; });
        SdlEvents events(engine, nullptr, nullptr);
        EXPECT_TRUE(events.Handle(c.event));
        EXPECT_EQ(backs + hides, 0) << "not before the frame reads its input";
        EXPECT_EQ(leaves, c.leaves) << "leaving cannot wait for a frame";
        engine.Step();
        EXPECT_EQ(backs, c.backs);
        EXPECT_EQ(hides, c.hides);
    }
}

} // namespace
