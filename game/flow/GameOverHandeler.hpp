// GameOverHandeler: a game-over panel's tally.
//
// After a pause the panel counts its score label up from 0 to the game's score
// with slowly growing steps, then its shell label, and finally makes the back
// button pressable. The results were stored before the tally begins. The back
// button grows to its size with the labels (the scene sets it at scale 0):
// before them the panel would hold a lone button at its side. Its scale, not
// its shown flag, so that the state of the game is the same either way.
//
// A tap on the panel (down and up while the tally runs) hurries it: Hurry()
// shows at once what the end of both counts shows (the pictures, the final
// labels, the pressable back button), so a long count never holds the player.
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
    /// Ends both counts now, as they would end by themselves. Nothing before the tally starts or after it
    /// ends.
    void Hurry();
    /// True once the shell count has ended (the trace reports it).
    bool done = false;

    void Update() override;
    /// Hiding the panel stops its routines: nothing is left to hurry.
    void OnDisable() override { counting_ = false; }

  private:
    void ShowRows();
    void Finish();
    int scoreTarget_ = 0, shellTarget_ = 0;
    bool counting_ = false; ///< from CountScore's start to the end of the shell count
    bool tapBegan_ = false; ///< a touch went down while the tally ran
};

} // namespace tp
