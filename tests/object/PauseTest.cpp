// The engine's pause: what stands still, what goes on, and when a change takes effect.
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// Counts its frames and its routine's steps.
class Ticker : public Behaviour {
  public:
    int updates = 0, waits = 0, frames = 0;
    void Start() override {
        StartCoroutine(EverySecond());
        StartCoroutine(EveryFrame());
    }
    void Update() override { ++updates; }
    Routine EverySecond() {
        for (;;) {
            co_await Wait{1};
            ++waits;
        }
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++frames;
        }
    }
};

TEST(PauseTest, APausedFrameMovesNothingButStillPressesButtonsAndCountsFrames) {
    Engine engine;
    Scene& s = engine.activeScene();
    auto& ticker = s.Create("Ticker").AddComponent<Ticker>();
    GameObject& ball = s.Create("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().radius = 1;
    GameObject& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& widget = s.Create("Button", &canvas);
    widget.AddComponent<Image>();
    int presses = 0;
    widget.AddComponent<Button>().onClick.push_back([&] { ++presses; });
    engine.Step(60);
    const double time = engine.clock().Now();
    const Vec3 at = ball.transform().position();
    const Vec2 speed = body.velocity();
    const int updates = ticker.updates, waits = ticker.waits, frames = ticker.frames;
    const std::uint64_t frameCount = engine.clock().Frame();

    engine.SetPaused(true);
    EXPECT_FALSE(engine.paused()) << "from the next frame on";
    engine.RunFor(3); // ends although no game time passes
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(engine.clock().Now(), time);
    EXPECT_EQ(engine.clock().Frame(), frameCount + 180) << "paused frames are still counted";
    EXPECT_EQ(ball.transform().position(), at) << "no physics";
    EXPECT_EQ(body.velocity(), speed);
    EXPECT_EQ(ticker.updates, updates);
    EXPECT_EQ(ticker.waits, waits);
    EXPECT_EQ(ticker.frames, frames);

    // The interface still answers: a tap on the button presses it.
    Input& in = engine.Module<Input>();
    UiSystem::Rect r = engine.Module<UiSystem>().ScreenRect(widget);
    Vec2 mid{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    in.Down(0, mid);
    engine.Step();
    in.Up(0, mid);
    engine.Step();
    EXPECT_EQ(presses, 1);

    engine.SetPaused(false);
    EXPECT_TRUE(engine.paused());
    engine.Step();
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(ticker.updates, updates + 1);
    EXPECT_GT(engine.clock().Now(), time);
    EXPECT_LT(ball.transform().position().y, at.y) << "falling again";
    // The first wait was due 1 s after the start, one frame after the pause began: it ends now.
    EXPECT_EQ(ticker.waits, waits + 1);
    engine.RunFor(1);
    EXPECT_EQ(ticker.waits, waits + 2);
}

} // namespace

// Ticks per frame by the display's rate and the speed asked for: a hurried frame holds more ticks, a paused
// one never more than the display's own.
TEST(FrameTicksTest, ADisplaysFramesHoldTheTicksDueByItsRateAndTheSpeed) {
    struct Case {
        double hz;
        int speed;
        bool paused;
        int frames, ticks;
    } cases[] = {
        {60, 1, false, 60, 60},  {30, 1, false, 30, 60},    {144, 1, false, 144, 60}, {60, 3, false, 60, 180},
        {30, 4, false, 30, 240}, {120, 2, false, 120, 120}, {60, 3, true, 60, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz, speed " << c.speed << (c.paused ? ", paused" : ""));
        Engine engine;
        engine.SetSpeed(c.speed);
        engine.SetPaused(c.paused);
        for (int i = 0; i < c.frames; ++i) engine.Frame(1 / c.hz);
        EXPECT_EQ(engine.clock().Frame(), std::uint64_t(c.ticks));
    }
}

TEST(FrameTicksTest, AStepEndsOnItsTickInsideAFrameThatHoldsSeveral) {
    for (int speed : {1, 3}) {
        Engine engine;
        engine.SetSpeed(speed);
        engine.Step(7, 1.0 / 30); // frames of two (or six) ticks
        EXPECT_EQ(engine.clock().Frame(), 7u);
        int asked = 0;
        engine.Step(1000, 1.0 / 30, [&] { return ++asked > 5; }); // asked before each tick
        EXPECT_EQ(engine.clock().Frame(), 12u);
        EXPECT_EQ(asked, 6);
    }
}
