// GoldenShitHandler: the prize draw behind the bonus.
//
// The panel opens with three choice buttons. A press locks all three, draws one prize (shells 60 %, in five
// equally likely amounts; the double score 30 %; a fireball 6 2/3 %; an anchor 3 1/3 %), adds it to the
// player's data at once (saving SAVE1, except for the double score, which is never saved), lets the
// prize's picture rise from the pressed button, and closes the panel 1.8 s after the press, ready for the
// next opening. The pictures are siblings of the buttons under the panel, so a picture placed at a button's
// layout position sits on it.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Widgets.hpp"

#include <array>

namespace tp {

class GoldenShitHandler : public Behaviour {
  public:
    // Set with the scene.
    Ref<Button> leftShit;
    Ref<Button> centerShit;
    Ref<Button> RightShit;
    Ref<GameObject> shell;
    Ref<Image> shellAmount;
    /// Pictures of the amounts 50, 75, 100, 200 and 300 shells, in that order.
    std::array<const Sprite*, 5> shellAmounts{};
    Ref<GameObject> x2Score;
    Ref<GameObject> fireBall;
    Ref<GameObject> anchor;

    /// Shells won for each second draw 0..4.
    static constexpr std::array<int, 5> kShellPrizes{50, 75, 100, 200, 300};

    void OnDisable() override;

    /// A choice button's press; `buttonLocation` is the pressed button's object.
    void GetReward(GameObject& buttonLocation);
    Routine SetRewardShell(Ref<GameObject> buttonLocation, int amount);
    Routine SetReward2xScore(Ref<GameObject> buttonLocation);
    Routine SetRewardAnchor(Ref<GameObject> buttonLocation);
    Routine SetRewardFireBall(Ref<GameObject> buttonLocation);
    Routine Disabler();

  private:
    Routine Rise(Ref<GameObject> picture, Ref<GameObject> buttonLocation, const Sprite* amountSprite);
    void SetButtons(bool pressable);
};

} // namespace tp
