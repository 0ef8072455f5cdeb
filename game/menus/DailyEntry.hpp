// DailyEntry: the main screen's Daily button: today's game (UTC), the same rows for everyone.
//
// Its label names the day's number ("Daily #4") and the line under it the player's result once the day
// has been scored ("Today: 57"), or what the game is before that. A press asks for that day's game as the
// next one and goes in through the play button's own way (MyAdNetworkAd's gate). The day turns at UTC
// midnight while the menu is open; before the first daily game (a clock set years back) the entry hides.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>
#include <string>

namespace tp {

class DailyEntry : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameObject> button; ///< hidden when there is no daily game today
    Ref<Text> label;        ///< "Daily #N"
    Ref<Text> result;       ///< the line under the button
    std::string labelText;  ///< "{day}" is the day's number
    std::string playedText; ///< the day scored: "{score}" is its score
    std::string openText;   ///< the day not scored yet

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    /// The button's press: today's game next, through the play button's gate.
    void Press();

  private:
    void Refresh();
    std::uint32_t day_ = ~0u;      ///< the day shown (0: none); none before the first refresh
    std::int32_t shownScore_ = -1; ///< the result shown; -1: none
};

} // namespace tp
