// ProfileMenu: the profile screen. Opening it re-reads SAVE1 and SAVE2, puts the fireball's look for its
// level on the preview and writes the seven figures; they do not follow changes while it stays open.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <memory>

namespace tp {

class Animator;
class Text;
struct AnimatorController;

class ProfileMenu : public Behaviour {
  public:
    Ref<Animator> fireBallAnimation;
    /// The fireball's look at levels 1, 2 and 3.
    std::shared_ptr<const AnimatorController> _1, _2, _3;
    Ref<Text> pearlsAmount;
    Ref<Text> shellsAmount;
    Ref<Text> fireBallsAmount;
    Ref<Text> anchorAmount;
    Ref<Text> bestScoreAmount;
    Ref<Text> lastScoreAmount;
    Ref<Text> playsAmount;

    void OnEnable() override;
    /// Puts the current level's look on the preview.
    void FireBallAnimationRecogniser();
    /// Fills the seven texts from the store.
    void LoadData();
    bool Call(std::string_view op) override;
};

} // namespace tp
