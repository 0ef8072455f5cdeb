// GoldenPearlCoolDownManager: the bonus button's five-minute wait for a rewarded video.
//
// Sits on the bonus button (with its Button and an Animator with the boolean "Loop"). While its object is
// shown a checker runs once a second: it shows the minutes and seconds left until the stored moment, and
// once that has passed and the network has a video, "Ready" with the button pressable. A reward stores the
// moment five minutes ahead in the save file "time" (64-bit date form, decimal), so closing the app does
// not shorten the wait, and opens the prize draw. A "time" file that is not a decimal 64-bit integer counts
// as never rewarded.
#pragma once

#include "engine/ads/AdNetwork.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"

#include <cstdint>
#include <string>

namespace tp {

class GoldenPearlCoolDownManager : public Behaviour {
  public:
    // Set with the scene.
    Ref<Text> textCD;
    Ref<Image> fillImage;
    Ref<Image> backImage;
    Ref<GameObject> reward; ///< the prize-draw panel

    /// The save-file identifier of the stored moment.
    static const std::string time;
    /// What the save-file store returns when there is no file.
    static const std::string def;

    /// The moment the bonus becomes available, 64-bit date form.
    std::int64_t cooldown = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// The bonus button's handler.
    void ShowRewardedVideo();
    /// Puts the button into its waiting state and stores the end of the wait.
    void DeactivateButtonAndCD();
    /// The checker (one pass a second).
    Routine CollDownChecker();
    void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
    bool Call(std::string_view op) override;

    /// The text shown for `seconds` left: minutes within the hour, ":", seconds in two digits ("4:08").
    static std::string Countdown(double seconds);

  private:
    void Ready();
    void SetLoop(bool on);
    /// Seconds left of the wait; a stored moment further ahead than one whole wait (a clock set back) is
    /// taken, and stored, as one whole wait from now.
    double SecondsLeft();

    AdNetwork* subscribedTo_ = nullptr;
    int rewardId_ = 0;
};

} // namespace tp
