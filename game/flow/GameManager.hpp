// GameManager: the play scene's keeper of the running game.
//
// Holds the score and the shells picked up in this game (bubbles and shells add
// to Score and Shell), shows them with a pulse, shows the player's stock,
// dresses the field (background, fireball button picture), counts the game as
// played, requests the banner, and ends the game on onGameoverActivated: the
// bubbles go, the results are stored, and a game-over panel starts its tally.
//
// Leaving the program during a game (AppLifecycle's onLeaving: the window
// closed, SIGTERM, pagehide) stores the results the same way, so what the game
// earned is never lost. Each store adds only the shells not stored before, so
// a page that comes back from the back-forward cache and ends its game later
// never counts a shell twice.
//
// Nothing depends on leaving being seen (kill -9, a power cut, a page whose
// last writes never land): at every round's end the game keeps a record of
// itself (DataContainer::SavePlaying), which the next start credits if the
// game never reached its end.
//
// A daily game (GameMode::Current()) also stores its score as the day's result (DataContainer's DAILY),
// unless that day was scored before it started: then it is practice and stores no daily result.
#pragma once

#include "engine/core/Signal.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace tp {

class GameManager : public Behaviour {
  public:
    /// A game is over and its results are stored (right after the trace's game_end): the game recorder
    /// listens here.
    static Signal<GameManager&> onGameEnded;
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
    /// The round has ended: keeps the record of the game in progress.
    void Current_onGeneratBubble();

    void Start() override;
    void OnDestroy() override;

    /// True from the game over on: the results are stored and the panel is shown.
    bool over() const { return over_; }
    /// What this game is to the daily result: none (not a daily game), the day's scored game, or practice.
    enum class Daily : std::uint8_t { None, Scored, Practice };
    Daily daily() const { return daily_; }

  private:
    void ShowGameOver(GameObject& panel);
    /// Puts the last score, the best score and the shells not stored yet into the store (unsaved). True
    /// when the score beats the best score held before this game's first store.
    bool RecordResults();
    /// Saves what RecordResults put into the store; `shellsBefore` is the player's shells before it.
    void SaveResults(int shellsBefore);
    void Current_onLeaving();
    /// Lands the shells still flying to the counter, so the results count them.
    void CollectShellsInFlight();
    /// Stores the score as the day's result, when this is the day's scored game.
    void SaveDaily();
    int score = 0;
    int shell = 0;
    int shellStored_ = 0; ///< shells of this game already added to the player's
    int bestBefore_ = -1; ///< the best score before this game's first store; -1: nothing stored yet
    bool over_ = false;
    Daily daily_ = Daily::None;
    int leavingId_ = 0;                       ///< AppLifecycle handler id
    int bannerLoaded_ = 0, bannerFailed_ = 0; ///< ad network handler ids
};

} // namespace tp
