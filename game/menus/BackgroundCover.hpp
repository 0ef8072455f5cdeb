// BackgroundCover: scales its object's picture so that it covers the camera's whole view, on every
// screen shape and after every resize. The seascapes are drawn for the play field's 9:16 view; on a
// wider screen (3:4) they are scaled up, trimming a little at the top and bottom, instead of leaving
// bars at the sides.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class BackgroundCover : public Behaviour {
  public:
    void Start() override;
    void Update() override;

  private:
    void Fit();
    int width_ = -1, height_ = -1; ///< the screen it was fitted for
};

} // namespace tp
