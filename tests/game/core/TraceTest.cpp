#include "game/core/Trace.hpp"

#include "engine/object/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/GameEvents.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace tp;

namespace {

struct TraceTest : ::testing::Test {
    Engine engine;
    void TearDown() override { Trace::Close(); }
};

TEST_F(TraceTest, LinesCarryFrameTimeEventThenFieldsInOrderAndHearRaisesAndLogLines) {
    GameEvents& hub = engine.activeScene().Create("GameEvents").AddComponent<GameEvents>();
    Trace::Capture();
    engine.Step(3);
    Trace::Event("bubble_hit",
                 {{"value_before", 3}, {"value_after", 2}, {"pos", Trace::Xy({1.23456f, -2, 0})}});
    hub.GeneratBubble(); // no subscriber: the raise is still a fact of the run
    Log::Info("1");
    ASSERT_EQ(Trace::Lines().size(), 3u);
    EXPECT_EQ(Trace::Lines()[0],
              R"({"frame":3,"t":0.05,"event":"bubble_hit","value_before":3,"value_after":2,)"
              R"("pos":[1.2346,-2.0]})");
    EXPECT_EQ(Trace::Lines()[1], R"({"frame":3,"t":0.05,"event":"raise","name":"onGeneratBubble"})");
    EXPECT_EQ(Trace::Lines()[2], R"({"frame":3,"t":0.05,"event":"log","level":"info","text":"1"})");
    EXPECT_EQ(Trace::Parsed("raise").size(), 1u);
}

TEST_F(TraceTest, NothingIsWrittenOnceClosedAndTheHooksAreGone) {
    Trace::Capture();
    Trace::Close();
    Trace::Event("launch");
    Log::Info("2");
    EXPECT_FALSE(Trace::On());
    EXPECT_FALSE(GameEvents::onRaise);
    EXPECT_TRUE(Trace::Lines().empty());
}

TEST_F(TraceTest, AFileTraceIsWrittenLineByLineAndABadPathIsRefused) {
    std::string path = ::testing::TempDir() + "trace_test.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    Trace::Event("launch", {{"impulse", Trace::Xy({3, 4, 0})}});
    // Flushed per line: readable before the trace is closed.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"frame\":0,\"t\":0.0,\"event\":\"launch\",\"impulse\":[3.0,4.0]}\n");
    Trace::Close();
    std::remove(path.c_str());
    EXPECT_FALSE(Trace::Open("/nonexistent-folder/x/trace.jsonl"));
    EXPECT_FALSE(Trace::On());
}

} // namespace
