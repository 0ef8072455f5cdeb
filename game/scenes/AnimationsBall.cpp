#include "game/scenes/AnimationsBall.hpp"

#include "engine/render/Sprite.hpp"

namespace tp {
namespace {

using Cond = AnimatorController::Condition;

// A still state showing one sprite; without the art (tests) the state is still there, showing nothing new.
std::shared_ptr<AnimationClip> Look(const char* sprite) {
    auto c = AnimationClip::Make(sprite, 0.1f);
    if (const Sprite* s = Sprite::Find(sprite)) {
        Track t{Track::Property::Sprite, "", {}};
        Track::Key k{0, {}};
        k.sprite = s;
        t.keys.push_back(k);
        c->tracks.push_back(t);
    }
    return c;
}

} // namespace

std::shared_ptr<const AnimatorController> BallLooksController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Ball";
    c->states = {{"Normal", Look("ball"), 1, {}},
                 {"FireBall1", Look("fireball_1"), 1, {}},
                 {"FireBall2", Look("fireball_2"), 1, {}},
                 {"FireBall3", Look("fireball_3"), 1, {}}};
    c->transitions = {{"*", "Normal", {{Cond::Kind::Trigger, "NormalBall"}}, {}},
                      {"*", "FireBall1", {{Cond::Kind::Trigger, "FireBallLVL1"}}, {}},
                      {"*", "FireBall2", {{Cond::Kind::Trigger, "MOFO"}}, {}},
                      {"*", "FireBall3", {{Cond::Kind::Trigger, "FireBallLVL3"}}, {}}};
    c->triggers = {"NormalBall", "FireBallLVL1", "MOFO", "FireBallLVL3"};
    return c;
}

std::shared_ptr<const AnimatorController> ReadyAnimationController() {
    auto pulse = AnimationClip::Make("ReadyPulse", 1.2f, true);
    pulse->tracks.push_back(
        {Track::Property::Scale, "", {{0, {1, 0, 0}, 1, nullptr, Ease::OutQuad}, {1.2f, {1.8f, 0, 0}}}});
    pulse->tracks.push_back(
        {Track::Property::Alpha, "", {{0, {0.45f, 0, 0}, 1, nullptr, Ease::InQuad}, {1.2f, {0, 0, 0}}}});
    auto idle = AnimationClip::Make("ReadyIdle", 0.15f);
    idle->tracks.push_back({Track::Property::Alpha, "", {{0, {0, 0, 0}}}});
    auto c = std::make_shared<AnimatorController>();
    c->name = "ReadyAnimation";
    c->states = {{"Ready", pulse, 1, {}}, {"Idle", idle, 1, {}}};
    c->transitions = {{"Ready", "Idle", {{Cond::Kind::BoolTrue, "ReadyAnimationIdle"}}, {}},
                      {"Idle", "Ready", {{Cond::Kind::BoolFalse, "ReadyAnimationIdle"}}, {}}};
    c->booleans = {"ReadyAnimationIdle"};
    return c;
}

std::shared_ptr<const AnimatorController> AnchorButtonController() {
    auto lerp = AnimationClip::Make("AnchorLerp", 0.6f);
    lerp->tracks.push_back({Track::Property::Scale,
                            "",
                            {{0, {1, 0, 0}, 1, nullptr, Ease::OutQuad},
                             {0.2f, {1.3f, 0, 0}, 1, nullptr, Ease::OutBounce},
                             {0.6f, {1, 0, 0}}}});
    lerp->tracks.push_back(
        {Track::Property::Rotation,
         "",
         {{0, {0, 0, 0}}, {0.15f, {-12, 0, 0}}, {0.3f, {10, 0, 0}}, {0.45f, {-5, 0, 0}}, {0.6f, {0, 0, 0}}}});
    auto c = std::make_shared<AnimatorController>();
    c->name = "AnchorButton";
    c->states = {{"Idle", nullptr, 1, {}}, {"Lerp", lerp, 1, {}}};
    c->transitions = {{"Idle", "Lerp", {{Cond::Kind::Trigger, "onLerp"}}, {}}, {"Lerp", "Idle", {}, 1.0f}};
    c->triggers = {"onLerp"};
    return c;
}

} // namespace tp
