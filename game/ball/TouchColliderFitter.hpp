// TouchColliderFitter: sizes the "TouchCollider" box on its object to the buttons of the interface's band.
//
// The ball takes no touch inside the box, so a press on a power-up button never aims or launches. Every
// other touch aims, just beside and below the ball included, so the box is only as large as the buttons:
// centred where it stands (the power-ups have placed it by then), it reaches just over the farthest
// corner of every Button under `band`, as the interface lays them out on this screen, and again when
// the screen's size changes.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class GameObject;

class TouchColliderFitter : public Behaviour {
  public:
    Ref<GameObject> band; ///< the interface's top band; its buttons are the box's to cover
    float margin = 0;     ///< world units added on every side

    void Start() override;
    void Update() override;

  private:
    int width_ = 0, height_ = 0; ///< the screen it was sized for
};

} // namespace tp
