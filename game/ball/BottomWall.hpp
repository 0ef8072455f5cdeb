// BottomWall: the floor trigger under the field.
//
// A ball falling in is sent home and starts the next round; every fifth such
// return sets "onLerp" on the anchor button's animation. An anchor falling in
// ends the anchor round: the ball shows again, then the next round starts.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class Animator;

class BottomWall : public Behaviour {
  public:
    static constexpr float kAnchorLifetime = 5; ///< seconds the fallen anchor lives on

    Ref<Animator> anchor;      ///< the anchor power-up's on-screen animation
    int AnchorUIAnimation = 0; ///< ball returns through the floor since the last "onLerp", 0..4

    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace tp
