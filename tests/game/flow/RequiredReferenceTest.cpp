// A scene built without one of the references it must set stops at the first reader, naming it,
// where a player build would quietly skip the pause panel.
#include "game/flow/PauseMenu.hpp"

#include "../field/FieldFixture.hpp"

using namespace tp;
using namespace tp::test;

TEST(RequiredReference, APlaySceneBuiltWithoutItsPausePanelStopsAtThePause) {
    if (!TIDEPOP_ASSERTS) GTEST_SKIP() << "assertions are off in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto pauseWithoutPanel = [] {
        Field f;
        auto* menu = f.engine.FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        menu->panel.Reset();
        menu->Pause();
    };
    EXPECT_DEATH(pauseWithoutPanel(), "PauseMenu\\.cpp:[0-9]+: assertion failed: .*never set");
    // The scene as built pauses.
    Field f;
    auto* menu = f.engine.FindObjectOfType<PauseMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Pause();
    EXPECT_TRUE(menu->panel->activeSelf());
}
