// GameOverResults: what a game-over panel says of a daily game or a challenge answered.
//
// A daily game's panel is titled with the day's number ("DAILY #4") and says over the score whether it
// is the day's result or practice ("Practice: today's result stays 57"). A challenge answered puts both
// games side by side: the player's score (the tally's) on the left, the friend's on the right, each
// marked verified or not (ChallengeResults: the friend's verified before play began, the player's own set
// by the recorder right after the game over, so the panel looks again until it is there). An ordinary
// game's panel stays as it was set. Both also name what Share hands on (the answer's link carries both
// games).
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/flow/GameManager.hpp"
#include "game/share/GameOverShare.hpp"

#include <cstdint>
#include <string>

namespace tp {

class GameOverResults : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameManager> game;
    Ref<GameOverShare> share;
    Ref<Text> title;
    Ref<Text> caption;           ///< over the score
    Ref<RectTransform> ownScore; ///< the tally's score: moved to the left beside the friend's
    Ref<GameObject>
        friendColumn; ///< the captions, the friend's score and both marks; hidden but for a challenge
    Ref<Text> ownVerified;
    Ref<Text> friendScore;
    Ref<Text> friendVerified;
    std::string dailyTitle;      ///< "{day}": the day's number
    std::string dailyCaption;    ///< the day's scored game
    std::string practiceCaption; ///< "{score}": the day's result, which stays
    std::string dailyShareTitle; ///< "{day}", "{score}"
    std::string challengeTitle;
    std::string challengeShareTitle; ///< "{score}", "{friend}"
    std::string verifiedText;
    std::string unverifiedText;
    Color verifiedColor, unverifiedColor;
    Vec2 sideBySidePosition; ///< the own score's place beside the friend's
    Vec2 sideBySideSize;
    float sideBySideFontSize = 120;

    void OnEnable() override;
    void Update() override;

  private:
    void ShowDaily(std::uint32_t day, bool practice);
    void ShowChallenge();
    bool ownPending_ = false; ///< a challenge's panel waits for the player's own result
};

} // namespace tp
