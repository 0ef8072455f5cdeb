// AanchorAimPositions: places the four anchor markers, the shell receiver and
// the "TouchCollider" box from the screen's size, once, when the scene starts.
//
// The markers stand in a row 5 world units below the ceiling at x = -0.225 E,
// -0.7 E, 0.225 E and 0.7 E, where E is the world x of the screen's right edge;
// the shell receiver goes to viewport (0.05, 0.95) and the touch box to
// (0.5, 0.97). It reads the camera as it is then, so the camera fit must be
// created (and awoken) before this object.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

class AanchorAimPositions : public Behaviour {
  public:
    // Set with the scene.
    Ref<GameObject> _topWall; ///< the ceiling; the markers go 5 units below it
    Ref<GameObject> _1, _2, _3, _4;
    Ref<GameObject> shellReciveverCollider; ///< tagged "ShellReciever"
    Ref<GameObject> touchCollider;          ///< named "TouchCollider"

    // Working values: the last marker position, x and y computed.
    Vec3 vector3;
    float x = 0, y = 0;

    void Awake() override;
};

} // namespace tp
