// The scene fixtures' lookups: a name that finds nothing fails the test on the caller's line, saying what
// it looked for, and ends the test there, instead of handing back a null object that takes the whole test
// binary down.
#include "tests/game/SceneGame.hpp"

#include "engine/ui/Widgets.hpp"
#include "game/flow/GameManager.hpp"
#include "tests/game/PlayGame.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"
#include "tests/game/menus/MenuGame.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tp::test {
namespace {

struct Outcome {
    std::vector<::testing::TestPartResult> failures;
    bool wentOn = false; ///< the statement after the lookup ran
};

// Runs `test` as a test body would run, with its failures caught instead of counted against this test.
Outcome RunCaught(const std::function<void(bool&)>& test) {
    Outcome out;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        try {
            test(out.wentOn);
        } catch (const ::testing::AssertionException&) {
            // what gtest itself does with it: the failure is reported already
        }
    }
    for (int i = 0; i < results.size(); ++i) out.failures.push_back(results.GetTestPartResult(i));
    return out;
}

TEST(SceneGameTest, AFailedLookupFailsOnTheCallersLineWithWhatItMissedAndEndsTheTest) {
    struct Case {
        int line;             // the line the lookup is written on
        const char* expected; // in the failure's message; nullptr: the lookup finds what it asks for
        std::function<void(bool&)> test;
    };
    // clang-format off
    const Case cases[] = {
        {__LINE__, nullptr, [](bool& on) { PlayGame g; g.Object("Ball"); on = true; }},
        {__LINE__, "no object Bal", [](bool& on) { PlayGame g; g.Object("Bal"); on = true; }},
        {__LINE__, "Ball has no tp::Button", [](bool& on) { PlayGame g; g.Get<Button>("Ball"); on = true; }},
        {__LINE__ + 1, "no object AnchorButton/Badge/Cuont",
         [](bool& on) { PlayGame g; g.Get<Text>("AnchorButton/Badge/Cuont"); on = true; }},
        {__LINE__ + 1, "no object Canvas/MainPanel/PlayButon",
         [](bool& on) { MenuGame g; g.Press("Canvas/MainPanel/PlayButon"); on = true; }},
        {__LINE__ + 1, "no object Canvas/MainPanel/ScreenButtons/GaleryButton",
         [](bool& on) { MenuGame g; g.Open("GaleryButton"); on = true; }},
        {__LINE__ + 1, "no object GameManager",
         [](bool& on) { FirstSceneGame g(SilentAds()); g.Get<GameManager>("GameManager"); on = true; }},
        {__LINE__ + 1, "AdClose is not on screen",
         [](bool& on) { FirstSceneGame g(SilentAds()); g.Press("AdClose"); on = true; }},
    };
    // clang-format on
    const std::string folder = SaveFileStore::Shared().Folder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "found");
        Outcome out = RunCaught(c.test);
        EXPECT_EQ(SaveFileStore::Shared().Folder(), folder) << "the fixture put the save folder back";
        if (!c.expected) {
            EXPECT_TRUE(out.failures.empty());
            EXPECT_TRUE(out.wentOn);
            continue;
        }
        EXPECT_FALSE(out.wentOn) << "the test ends at the failed lookup";
        ASSERT_EQ(out.failures.size(), 1u) << "one failure, and no crash or second message after it";
        const ::testing::TestPartResult& f = out.failures[0];
        EXPECT_TRUE(f.fatally_failed());
        EXPECT_THAT(f.message(), ::testing::HasSubstr(c.expected));
        EXPECT_STREQ(f.file_name(), __FILE__) << "the caller's file, not the fixture's";
        EXPECT_EQ(f.line_number(), c.line) << "the caller's line";
    }
}

} // namespace
} // namespace tp::test
