// GameOverHandeler: a game-over panel's tally.
//
// After a pause the panel counts its score label up from 0 to the game's score
// with slowly growing steps, then its shell label, and finally makes the back
// button pressable. The results were stored before the tally begins.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

namespace tp {

class GameOverHandeler : public Behaviour {
  public:
    // Set with the scene.
    Ref<Text> Score;
    Ref<Text> Shell;
    Ref<GameObject> _1;
    Ref<GameObject> _2;
    Ref<Button> backButton;

    Routine CountScore(int amount, int shellAmount);
    Routine CountShell(int amount);
    void ScoreCount(int score, int shell) { StartCoroutine(CountScore(score, shell)); }
    /// True once the shell count has ended (the trace reports it).
    bool done = false;
};

} // namespace tp
