#include "game/scenes/AnimationsMenu.hpp"

namespace tp {

std::shared_ptr<const AnimatorController> BonusButtonController() {
    using Cond = AnimatorController::Condition;
    auto pulse = AnimationClip::Make("Loop", 1.2f, true);
    Track scale{Track::Property::Scale, "", {}};
    scale.keys = {{0, {1, 0, 0}, 1, nullptr, Ease::InOutQuad},
                  {0.6f, {1.12f, 0, 0}, 1, nullptr, Ease::InOutQuad},
                  {1.2f, {1, 0, 0}}};
    pulse->tracks.push_back(scale);
    auto c = std::make_shared<AnimatorController>();
    c->name = "BonusButton";
    c->states = {{"Idle", nullptr, 1, {}}, {"Loop", pulse, 1, {}}};
    c->entry = "Idle";
    c->transitions = {{"Idle", "Loop", {{Cond::Kind::BoolTrue, "Loop"}}, {}},
                      {"Loop", "Idle", {{Cond::Kind::BoolFalse, "Loop"}}, {}}};
    c->booleans = {"Loop"};
    return c;
}

} // namespace tp
