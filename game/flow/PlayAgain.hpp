// PlayAgain: a game-over panel's Play again button, straight into a new game.
//
// The button shows once the panel's tally has ended. A press leaves the play scene as the back button
// does (the banner destroyed, a double score ended), wakes the play scene's own preloader (an object named
// "SceneLoaderPlayScene", as in the menu) and goes through the same gate as the menu's play button:
// MyAdNetworkAd::CheckAdAndLoadPlayScene() shows a ready interstitial first, and the new play scene is
// entered when it closes, or at once. Without the advertisement object (a run started in the play scene)
// the new game begins at once.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "game/flow/GameOverHandeler.hpp"

namespace tp {

class PlayAgain : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameOverHandeler> tally;
    Ref<GameObject> button;      ///< hidden until the tally has ended
    Ref<GameObject> sceneLoader; ///< the inactive object carrying the play scene's SceneLoaderPlayScene

    void Update() override;
    /// The button's press.
    void Press();
};

} // namespace tp
