// BallVFX: the aim guide, a low arch of coloured dots from the ball.
//
// Driven by the ball controller: SetDotStartPos gathers the dots at the ball,
// SetDotPosition eases each dot one frame's worth towards its place on the
// arch over the first half of the way from the ball to the finger, and
// ChangeDotActiveState shows or hides them with a fresh pair of colours. The
// dots are made once, from dotPrefab, and then only moved and recoloured.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <functional>
#include <vector>

namespace tp {

struct Template;

class BallVFX : public Behaviour {
  public:
    const Template* dotPrefab = nullptr;     ///< the dot; carries a SpriteRenderer
    int dotAmount = 10;                      ///< number of dots, at least 1
    std::function<float(float)> followCurve; ///< slows dot i's easing, at i / dotAmount in [0, 1)
    float followedSpeed = 10;                ///< easing rate, 1/s
    float m_dotGap = 0;                      ///< 1 / dotAmount
    std::vector<Ref<GameObject>> m_dotArray; ///< index 0 nearest the ball

    void Awake() override;
    void SpawnDots();
    /// Puts every dot at `pos` (world units).
    void SetDotStartPos(Vec3 pos);
    /// One easing step of every dot towards the arch from `startPos` towards `endPos` (world units).
    void SetDotPosition(Vec3 startPos, Vec3 endPos);
    /// Shows or hides the dots and gives them new colours.
    void ChangeDotActiveState(bool state);
};

} // namespace tp
