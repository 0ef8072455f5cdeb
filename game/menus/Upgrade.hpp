// Upgrade: the upgrade screen. Pearls buy fireball stars (five raise the fireball a level, up to 3),
// single fireballs and single anchors.
//
// Opening the screen re-reads SAVE1 and SAVE2, shows the next star's price and the fireball's look, and
// lights the owned stars 0.4 s apart (StarAnimationHandler); the buy-star button becomes pressable once
// they are lit, never at level 3. The fifth star starts UpgradeFireballAndResetStars: 0.4 s later the
// level-up panel shows and the level rises, 3 s after that the new look is shown and SAVE1 written.
// Both routines belong to the screen object and stop when it closes; closing also makes the buy-star
// button unpressable. A level-up cut short by a close is finished at once (level raised, SAVE1 written,
// its panel put away), so the fifth star, already paid for, is never lost.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <array>
#include <memory>
#include <vector>

namespace tp {

class Animator;
class Button;
class GameObject;
class Image;
struct AnimatorController;
struct Sprite;

class Upgrade : public Behaviour {
  public:
    static constexpr int kStars = 5;

    Ref<Button> button;
    /// The star row: "Glow" lights a star, "Reset" dims it; each star has an AudioSource.
    std::array<Ref<Animator>, kStars> stars;
    Ref<Animator> fireBallAnimatorWithRepeat;
    Ref<Animator> notEnoughPearl;
    Ref<Animator> DoneText;
    Ref<Animator> buyFireBallRunTimeAnimator;
    /// The level-up animation ("LVL2", "LVL3"), with an AudioSource that plays when it is shown.
    Ref<GameObject> fireBallUpgradeAnimation;
    Ref<GameObject> fireBallUpgradePanel;
    /// Hidden at level 3.
    Ref<GameObject> _1, _2;
    /// Shown at level 3.
    Ref<GameObject> _3;
    /// The next star's price picture.
    Ref<Image> upgradeCost;
    /// Price pictures: element k while k stars are owned.
    std::vector<const Sprite*> numbers;
    std::shared_ptr<const AnimatorController> LVL1, LVL2, LVL3;

    void OnEnable() override;
    void OnDisable() override;

    void BuyStar();
    void BuyFireBall();
    void BuyAnchor();
    /// Shows the fireball's look for the current level.
    void SetFireBallAnimation();
    bool Call(std::string_view op) override;

  private:
    Routine StarAnimationHandler();
    Routine UpgradeFireballAndResetStars();
    void LightStar(int i);
    void ShowPrice(int stars);
    void ShowLevel3();
    void SetLooks(const std::shared_ptr<const AnimatorController>& look);
    void NotEnough();
    void FinishLevelUp();

    /// Where a running level-up is: paid for, then the level raised and waiting to be saved.
    enum class LevelUp { None, Paid, Raised } levelUp_ = LevelUp::None;
};

} // namespace tp
