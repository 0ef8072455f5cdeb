#include "engine/input/TouchScript.hpp"
#include "engine/input/AppLifecycle.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

TEST(TouchScript, PlaysItsLinesThroughInputAtTheirFrames) {
    TouchScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("{\"frame\": 2, \"phase\": \"began\", \"x\": 540, \"y\": 1500}\n"
                             "\n"
                             "{\"phase\": \"stationary\", \"frame\": 3, \"x\": 540, \"y\": 1500}\r\n"
                             "{\"frame\": 4, \"phase\": \"moved\", \"x\": 300.5, \"y\": 900}\n"
                             "{\"frame\": 6, \"phase\": \"ended\", \"x\": 300.5, \"y\": 900, \"finger\": 0}",
                             error))
        << error;
    EXPECT_EQ(script.LastFrame(), 6);
    Engine engine;
    Input& input = engine.Module<Input>();
    std::vector<std::string> seen;
    for (int f = 1; f <= 7; ++f) {
        script.QueueFrame(input, std::int64_t(engine.clock().Frame()) + 1);
        engine.Step();
        seen.push_back(Input::touchCount() ? ToString(Input::GetTouch(0).phase) : "-");
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"-", "began", "stationary", "moved", "stationary", "ended", "-"}));
}

TEST(TouchScript, SystemLinesReachTheGameAtTheirFrameAndReadBackAsWritten) {
    TouchScript script;
    std::string error;
    const std::string text = TouchScript::SystemLine(3, TouchScript::System::Back) +
                             "{\"frame\": 3, \"phase\": \"began\", \"x\": 5, \"y\": 6}\n" +
                             TouchScript::SystemLine(5, TouchScript::System::Hidden);
    ASSERT_TRUE(script.Parse(text, error)) << error;
    EXPECT_EQ(text.substr(0, text.find('\n')), "{\"frame\": 3, \"system\": \"back\"}");
    Engine engine;
    Input& input = engine.Module<Input>();
    std::vector<std::string> heard;
    engine.Module<AppLifecycle>().onBack.Connect(
        [&] { heard.push_back("back " + std::to_string(engine.clock().Frame())); });
    engine.Module<AppLifecycle>().onHidden.Connect(
        [&] { heard.push_back("hidden " + std::to_string(engine.clock().Frame())); });
    for (int f = 1; f <= 6; ++f) {
        script.QueueFrame(input, std::int64_t(engine.clock().Frame()) + 1);
        engine.Step();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"back 3", "hidden 5"}));
}

TEST(TouchScript, RejectsMalformedLinesWithTheirNumberAndKeepsNothing) {
    const char* good = "{\"frame\": 1, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n";
    struct Case {
        std::string line, why;
    };
    const Case cases[] = {
        {"{\"frame\": 1, \"phase\": \"began\", \"x\": 1", "not JSON"},
        {"[1, 2, 3]", "not an object"},
        {"{\"frame\": 0, \"phase\": \"began\", \"x\": 1, \"y\": 2}", "frame"},
        {"{\"frame\": 2.5, \"phase\": \"began\", \"x\": 1, \"y\": 2}", "frame"},
        {"{\"frame\": 18446744073709551615, \"phase\": \"began\", \"x\": 1, \"y\": 2}", "frame"},
        {"{\"frame\": -3, \"phase\": \"began\", \"x\": 1, \"y\": 2}", "frame"},
        {"{\"frame\": 2, \"phase\": \"tap\", \"x\": 1, \"y\": 2}", "phase"},
        {"{\"frame\": 2, \"phase\": 1, \"x\": 1, \"y\": 2}", "phase"},
        {"{\"frame\": 2, \"phase\": \"began\", \"x\": \"1\", \"y\": 2}", "x:"},
        {"{\"frame\": 2, \"phase\": \"began\", \"x\": 1e300, \"y\": 2}", "x:"},
        {"{\"frame\": 2, \"phase\": \"began\", \"x\": 1}", "x and y"},
        {"{\"frame\": 2, \"phase\": \"began\", \"x\": 1, \"y\": 2, \"finger\": 10}", "finger"},
        {"{\"frame\": 2, \"phase\": \"began\", \"x\": 1, \"y\": 2, \"fnger\": 1}", "unknown key"},
        {"{\"phase\": \"began\", \"x\": 1, \"y\": 2}", "frame missing"},
        {std::string(2000, ' ') + "{}", "too long"},
        {std::string(600, '['), "not JSON"},
        {"{\"frame\": 2, \"system\": \"home\"}", "system:"},
        {"{\"frame\": 2, \"system\": 1}", "system:"},
        {"{\"frame\": 2, \"system\": \"back\", \"x\": 1, \"y\": 2}", "a system line"},
        {"{\"frame\": 2, \"system\": \"back\", \"phase\": \"began\"}", "a system line"},
        {"{\"system\": \"back\"}", "frame missing"},
    };
    for (const Case& c : cases) {
        TouchScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(good + c.line + "\n", error)) << c.line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_TRUE(script.entries().empty());
    }
    TouchScript backwards;
    std::string error;
    EXPECT_FALSE(backwards.Parse("{\"frame\": 5, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n"
                                 "{\"frame\": 4, \"phase\": \"ended\", \"x\": 1, \"y\": 2}",
                                 error));
    EXPECT_EQ(error, "line 2: frame goes backwards");
}

} // namespace
