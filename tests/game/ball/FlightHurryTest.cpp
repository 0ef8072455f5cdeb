// A long flight hurried by a held finger: fewer frames, the same ticks, the same game and its replay.
#include "game/ball/FlightHurry.hpp"

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/core/Trace.hpp"
#include "tests/tools/BotRun.hpp"
#include "tools/ReplayRun.hpp"
#include "tools/Session.hpp"

#include <gtest/gtest.h>

namespace tp::test {
namespace {

// Frames drawn (OnRender runs once a frame, whatever ticks it held).
struct FrameCount : Module {
    explicit FrameCount(Engine&) {}
    void OnRender() override { ++frames; }
    int frames = 0;
};

// The autoplayer's games, with a second finger held from 3.2 s into every flight until the ball is home;
// `hurry` off keeps the display at one tick a tick, the held finger and all.
struct HeldRun {
    SessionResult run;
    int frames = 0;
    std::size_t hurried = 0; ///< trace: the flights that sped up

    HeldRun(std::uint64_t seed, bool hurry) {
        SessionOptions o = Bot(seed, 1);
        double flightStart = -1;
        bool held = false;
        FrameCount* count = nullptr;
        o.beforeTick = [&](Engine& engine) {
            if (!count) count = &engine.Module<FrameCount>();
            frames = count->frames; // the module goes with the session's engine
            GameObject* ball = engine.activeScene().buildIndex() == 1 ? engine.Find("Ball") : nullptr;
            auto* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr;
            if (auto* h = ball ? ball->GetComponent<FlightHurry>() : nullptr; h && !hurry)
                h->ticksPerFrame = 1;
            bool flying = body && !body->frozen();
            double now = engine.clock().Now();
            if (flying && flightStart < 0) flightStart = now;
            if (!flying) flightStart = -1;
            Input& input = engine.Module<Input>();
            if (!held && flying && now - flightStart >= 3.2) {
                input.Down(1, {540, 900}), held = true;
            } else if (held && !flying) {
                input.Up(1, {540, 900}), held = false;
            }
        };
        Trace::Capture();
        run = RunSession(o);
        for (auto& e : Trace::Parsed("hurry")) hurried += e["speed"] == 3;
        Trace::Close();
    }
};

TEST(FlightHurryTest, AHeldFingerHurriesLongFlightsWithoutChangingTheGameOrItsReplay) {
    HeldRun hurried(2, true), plain(2, false);
    ASSERT_EQ(hurried.run.exitCode, 0) << hurried.run.error;
    ASSERT_EQ(hurried.run.games.size(), 1u);
    EXPECT_GT(hurried.hurried, 3u) << "the game has long flights";
    EXPECT_EQ(plain.hurried, 0u);
    // The same ticks, in fewer frames.
    EXPECT_EQ(hurried.run.frames, plain.run.frames);
    EXPECT_EQ(hurried.run.hash, plain.run.hash);
    EXPECT_EQ(hurried.run.games[0].score, plain.run.games[0].score);
    EXPECT_LT(hurried.frames, plain.frames - 300);
    // Its link, hurried flights and all, replays to the same end.
    ASSERT_EQ(hurried.run.payloads.size(), 1u);
    ReplayRunOptions quiet;
    quiet.print = false;
    ReplayOutcome r = RunReplay(hurried.run.payloads[0], quiet);
    ASSERT_EQ(r.exitCode, 0) << r.refusal;
    EXPECT_TRUE(r.verified) << r.reason;
    EXPECT_EQ(r.score, hurried.run.games[0].score);
}

} // namespace
} // namespace tp::test
