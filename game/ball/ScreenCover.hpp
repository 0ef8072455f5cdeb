// ScreenCover: a picture behind the field, scaled evenly to cover the whole screen.
//
// The camera's fit leaves room around the field (the band at the top, more water below on a tall
// screen, the safe area's edges), so the picture is sized once the camera is fitted, when the scene
// starts and whenever the screen's size changes: it covers every pixel, its bottom edge on the
// screen's (the seabed stays in view), centred across.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class ScreenCover : public Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    int width_ = 0, height_ = 0; ///< the screen it was sized for
};

} // namespace tp
