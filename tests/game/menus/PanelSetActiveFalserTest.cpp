#include "game/menus/PanelSetActiveFalser.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/object/Engine.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace {

// An animated close button inside a panel; its animation's last event calls PanelTurnOff by name.
TEST(PanelSetActiveFalserTest, TheAnimationEventHidesThePanelAndLeavesIdleSet) {
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& panel = s.Create("Panel");
    GameObject& button = s.Create("Close", &panel);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "close";
    clip->length = 0.25f;
    clip->events.push_back({0.25f, "PanelTurnOff"});
    auto ctl = std::make_shared<AnimatorController>();
    ctl->states.push_back({"Closing", clip, 1, {}});
    ctl->states.push_back({"Idle", nullptr, 1, {}});
    ctl->transitions = {{"*", "Idle", {{AnimatorController::Condition::Kind::Trigger, "Idle"}}, {}}};
    ctl->triggers = {"Idle"};
    auto& anim = button.AddComponent<Animator>();
    anim.runtimeAnimatorController = ctl;
    button.AddComponent<PanelSetActiveFalser>();

    engine.RunFor(0.2);
    EXPECT_TRUE(panel.activeSelf());
    engine.RunFor(0.1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(button.activeSelf()) << "only the parent is hidden";
    EXPECT_TRUE(anim.IsTriggerSet("Idle")) << "the hidden animator keeps the trigger for its next showing";
}

TEST(PanelSetActiveFalserTest, ARootObjectHasNoPanelToHide) {
    Engine engine;
    GameObject& lone = engine.activeScene().Create("Lone");
    auto& closer = lone.AddComponent<PanelSetActiveFalser>();
    EXPECT_TRUE(closer.Call("PanelTurnOff"));
    EXPECT_TRUE(lone.activeSelf());
    EXPECT_FALSE(closer.Call("Unlocked"));
}

} // namespace
} // namespace tp
