// Every value the menu scene sets, in one place.
#pragma once

#include "engine/core/Math.hpp"

namespace tp::menu {

constexpr float kCameraHalfHeight = 71.1f; // the play field's half-height: the backgrounds are drawn for it
constexpr float kCameraZ = -10;            // in front of the world sprites
constexpr int kPrizeCanvasOrder = 10;      // the prize draw covers every menu screen
constexpr Vec2 kTitlePos{0, -300};         // from the top: clear of notches
constexpr float kTitleSize = 170;
constexpr Vec2 kPlayPos{0, 520}; // from the bottom: under the thumb
constexpr Vec2 kPlaySize{520, 170};
constexpr float kPlayTextSize = 84;
// The daily game above the bonus and its caption, below the title on the shortest canvas (9:16, 3:4).
constexpr Vec2 kDailyPos{0, 1250}; // from the bottom
constexpr Vec2 kDailySize{520, 150};
constexpr Vec2 kDailyLabelSize{480, 120};
constexpr float kDailyTextSize = 72;
constexpr Vec2 kDailyResultPos{0, 1125}; // under the button, over the bonus's caption
constexpr Vec2 kDailyResultSize{900, 60};
constexpr float kDailyResultTextSize = 40;
constexpr Vec2 kBonusPos{0, 860}; // from the bottom, above the play button
constexpr Vec2 kBonusSize{200, 200};
constexpr float kBonusTextSize = 56;
constexpr Vec2 kBonusTextPos{0, -150};   // under the button
constexpr Vec2 kBonusCaptionPos{0, 140}; // over the button: the countdown under it reads on from it
constexpr Vec2 kBonusCaptionSize{900, 64};
constexpr float kBonusCaptionTextSize = 44;
constexpr Vec2 kPanelSize{960, 900};
constexpr float kPrizeTitleSize = 80;
constexpr float kChoiceSpacing = 290; // between the three clams, reference pixels
constexpr Vec2 kChoiceSize{240, 240};
constexpr Vec2 kPrizeSize{200, 200};
constexpr Vec2 kAmountSize{280, 110};
constexpr float kAmountBelow = -150;  // the amount label under the shell
constexpr Vec2 kCaptionSize{520, 70}; // wide enough for "DOUBLE SCORE"
constexpr float kCaptionTextSize = 52;
constexpr float kCaptionBelow = -140;      // a prize's name, just under its picture
constexpr float kShellCaptionBelow = -240; // under the shell's amount

} // namespace tp::menu
