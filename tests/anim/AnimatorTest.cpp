#include "engine/anim/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct Told : StateMachineBehaviour {
    std::vector<std::pair<std::string, float>> entered;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        entered.emplace_back(s.name, s.length);
    }
};

struct EventTarget : Behaviour {
    std::vector<double> calls;
    bool Call(std::string_view op) override {
        if (op != "Unlocked") return false;
        calls.push_back(Time::time());
        return true;
    }
};

std::shared_ptr<AnimationClip> Clip(std::string name, float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    return c;
}

struct AnimatorTest : ::testing::Test {
    Engine engine;
    GameObject& obj = engine.activeScene().Create("lock");
    Animator& anim = obj.AddComponent<Animator>();
    EventTarget& target = obj.AddComponent<EventTarget>();
    std::shared_ptr<Told> told = std::make_shared<Told>();

    void SetUp() override {
        auto c = std::make_shared<AnimatorController>();
        auto breakClip = Clip("break", 0.5f);
        breakClip->events.push_back({0.25f, "Unlocked"});
        breakClip->tracks.push_back({Track::Property::Scale, "", {{0, {1, 0, 0}}, {0.5f, {2, 0, 0}}}});
        c->states = {{"Idle", nullptr, 1, {}},
                     {"Break", breakClip, 2, {told}},
                     {"Glow", Clip("glow", 1), 1, {}},
                     {"Done", nullptr, 1, {}}};
        c->transitions = {
            {"Idle", "Break", {{AnimatorController::Condition::Kind::Trigger, "LockBreak"}}, {}},
            {"*", "Glow", {{AnimatorController::Condition::Kind::BoolTrue, "Ready"}}, {}},
            {"Break", "Done", {}, 1.0f}};
        anim.runtimeAnimatorController = c;
    }
};

TEST_F(AnimatorTest, TriggerEntersTheStateTellsItsLengthFiresTheEventAndLeavesAtExitTime) {
    engine.Step();
    EXPECT_EQ(anim.currentState(), "Idle");
    anim.SetTrigger("LockBreak");
    engine.Step();
    EXPECT_EQ(anim.currentState(), "Break");
    ASSERT_EQ(told->entered.size(), 1u);
    EXPECT_FLOAT_EQ(told->entered[0].second, 0.25f); // 0.5 s clip at speed 2
    EXPECT_FALSE(anim.IsTriggerSet("LockBreak"));
    engine.RunFor(0.2);
    // Clip time 0.25 is reached after 0.125 s of state time: once, not every frame.
    EXPECT_EQ(target.calls.size(), 1u);
    // 13 frames in the state at speed 2: clip time 13/30 s of 0.5, scale 1 -> 2.
    EXPECT_NEAR(obj.transform().localScale().x, 1 + (13.0f / 30) / 0.5f, 1e-4);
    engine.RunFor(0.1);
    EXPECT_EQ(anim.currentState(), "Done");
    EXPECT_NEAR(obj.transform().localScale().x, 1.0f, 1e-5); // leaving the state restores what it animated
}

TEST_F(AnimatorTest, ATriggerNoTransitionUsesStaysPendingAndABooleanDrivesAnyState) {
    engine.Step();
    anim.SetTrigger("IceMelt"); // no transition listens
    anim.SetBool("Ready", true);
    engine.Step();
    EXPECT_EQ(anim.currentState(), "Glow");
    EXPECT_TRUE(anim.IsTriggerSet("IceMelt"));
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsPoseAndKeepsTriggers) {
    engine.Step();
    anim.SetEnabled(false);
    anim.SetTrigger("LockBreak");
    engine.Step(10);
    EXPECT_EQ(anim.currentState(), "Idle");
    anim.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(anim.currentState(), "Break");
}

} // namespace
