// GameManager: the play scene's keeper of the running game's score and shells.
//
// Bubbles add to Score when they burst or melt and shells add to Shell when
// they reach the counter. This keeper holds the two counts only; the on-screen
// amounts, the stock and the game over come with the full game manager.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class GameManager : public Behaviour {
  public:
    int Score() const { return score; }
    void Score(int value);
    int Shell() const { return shell; }
    void Shell(int value);

  private:
    int score = 0;
    int shell = 0;
};

} // namespace tp
