// GameManager: the play scene's keeper of the running game.
//
// Holds the score and the shells picked up in this game (bubbles and shells add
// to Score and Shell), shows them with a pulse, shows the player's stock,
// dresses the field (background, fireball button picture), counts the game as
// played, requests the banner, and ends the game on onGameoverActivated: the
// bubbles go, the results are stored, and a game-over panel starts its tally.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Widgets.hpp"

#include <memory>
#include <vector>

namespace tp {

class GameManager : public Behaviour {
  public:
    // Set with the scene.
    Ref<Text> nowScore;
    Ref<Text> ShellAmount;
    Ref<Text> BestScore;
    Ref<Text> PearlAmount;
    Ref<Text> anchorAmount;
    Ref<Text> fireBallAmount;
    std::vector<const Sprite*> backgroundSprites; ///< element N-1 is background number N
    Ref<SpriteRenderer> background;
    const Sprite* fireBallLVL1 = nullptr;
    const Sprite* fireBallLVL2 = nullptr;
    const Sprite* fireBallLVL3 = nullptr;
    Ref<Image> fireBallButton;
    Ref<GameObject> gameoverBest;
    Ref<GameObject> gameoverNormal;
    std::shared_ptr<PhysicsMaterial2D> bounceMatterial;

    int Score() const { return score; }
    void Score(int value);
    int Shell() const { return shell; }
    void Shell(int value);

    void RefreshUiScore();
    void RefreshUiShell();
    Routine TapEffect(Ref<Text> text);
    void SetUiElementsAmounts();
    void Current_onGameoverActivated();

    void Start() override;
    void OnDestroy() override;

  private:
    void ShowGameOver(GameObject& panel);
    int score = 0;
    int shell = 0;
    int bannerLoaded_ = 0, bannerFailed_ = 0; ///< ad network handler ids
};

} // namespace tp
