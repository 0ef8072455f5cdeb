#include "engine/object/Engine.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

class Timer : public Behaviour {
  public:
    std::vector<std::uint64_t> marks; // frames at which steps ran
    Routine WaitThenMark(float seconds) {
        marks.push_back(Time::frameCount());
        co_await Wait{seconds};
        marks.push_back(Time::frameCount());
    }
    Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(Time::frameCount());
            co_await NextFrame{};
        }
    }
    bool Call(std::string_view op) override {
        if (op == "Mark") return marks.push_back(Time::frameCount()), true;
        return false;
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Timer& timer = engine.activeScene().Create("t").AddComponent<Timer>();
};

TEST_F(RoutineTest, FirstStepRunsInlineAndOneSecondAtSixtyFramesResumesOnFrameSixty) {
    timer.StartCoroutine(timer.WaitThenMark(1.0f));
    ASSERT_EQ(timer.marks.size(), 1u); // inline, frame 0
    engine.Step(59);
    EXPECT_EQ(timer.marks.size(), 1u);
    engine.Step(1);
    ASSERT_EQ(timer.marks.size(), 2u);
    EXPECT_EQ(timer.marks[1], 60u);
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
}

TEST_F(RoutineTest, FloatSecondsMeanWhatTheySay) {
    // 0.1f is slightly above 0.1 as a float; it must still be six frames, not seven.
    timer.StartCoroutine(timer.WaitThenMark(0.1f));
    engine.Step(6);
    EXPECT_EQ(timer.marks.size(), 2u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    timer.StartCoroutine(timer.EveryFrame(3));
    engine.Step(5);
    EXPECT_EQ(timer.marks, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectEndsItsRoutines) {
    timer.StartCoroutine(timer.WaitThenMark(0.5f));
    timer.gameObject().SetActive(false);
    engine.Step(60);
    EXPECT_EQ(timer.marks.size(), 1u);
    timer.gameObject().SetActive(true);
    timer.StartCoroutine(timer.EveryFrame(100));
    Destroy(timer.gameObject());
    engine.Step(3);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourAloneKeepsRoutinesRunning) {
    timer.StartCoroutine(timer.WaitThenMark(0.1f));
    timer.SetEnabled(false);
    engine.Step(6);
    EXPECT_EQ(timer.marks.size(), 2u);
}

TEST_F(RoutineTest, StopCoroutineAndInvokeByName) {
    RoutineHandle h = timer.StartCoroutine(timer.EveryFrame(10));
    engine.Step(2);
    timer.StopCoroutine(h);
    engine.Step(5);
    EXPECT_EQ(timer.marks.size(), 3u);
    timer.marks.clear();
    timer.Invoke("Mark", 0.5f);
    engine.Step(29);
    EXPECT_TRUE(timer.marks.empty());
    engine.Step(1);
    EXPECT_EQ(timer.marks.size(), 1u);
}

TEST_F(RoutineTest, ARoutineMayStopAllRoutinesOfItsOwnerFromInside) {
    struct SelfStopper : Behaviour {
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame{};
            ++steps;
            StopAllCoroutines(); // ends at its next suspension
            co_await NextFrame{};
            ++steps;
        }
    };
    auto& s = engine.activeScene().Create("s").AddComponent<SelfStopper>();
    s.StartCoroutine(s.Run());
    engine.Step(5);
    EXPECT_EQ(s.steps, 2);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, LongFramesAreClampedAndRunInTicks) {
    engine.Frame(10.0);
    EXPECT_NEAR(Time::time(), 0.1, 1e-9);
    EXPECT_EQ(Time::frameCount(), 6u);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60, 1e-6);
}

} // namespace
