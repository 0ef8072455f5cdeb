// FieldTuning: the bubble field's values set with the play scene, one reason each.
#pragma once

#include "engine/core/Math.hpp"

namespace tp::field {

// Bubbles.
inline constexpr float kBubbleRadius =
    4.75f; // the 9.5-unit body of the bubble art; fits the 0.3 W slot gap on 9:19.5
inline constexpr int kBubbleOrder = 5; // above the rink and walls, below the ball
inline constexpr int kLockOrder = 6;   // the lock sits on its bubble

// Shake zone: a trembling bubble shakes itself and its neighbours, never the camera.
inline constexpr float kBubbleShakeDelay = 0.1f;   // tremble starts almost as the bubble enters the zone
inline constexpr float kBubbleShakeStress = 0.15f; // 0.1 s hand-outs outpace the 1/s drain: a steady tremble
inline constexpr float kBubbleShakeRange =
    14; // reaches the next slot (about 12 apart) and the rows beside it
inline constexpr Vec3 kBubbleShakeMove{0.35f, 0.35f, 0}; // a visible jitter that keeps the number readable
inline constexpr Vec3 kBubbleShakeTurn{0, 0, 6};         // degrees; only about z, the view is flat

// Burst and melt animations; their ends remove the bubble.
inline constexpr float kSplashSeconds = 0.25f;    // quick enough that the ball never seems to pass a ghost
inline constexpr float kMeltSeconds = 0.4f;       // the ice cracks a little slower than a pop
inline constexpr float kLockBreakSeconds = 0.35f; // the chain falls away before the next hit usually comes
// A new lock bubble's chain waits for its bubble to fade in: 0.1 s of rise, then 19 steps of a frame or
// more (0.42 s at 60 frames a second).
inline constexpr float kLockAppearSeconds = 0.45f;

// Score popup.
inline constexpr float kPlusSeconds = 0.7f; // read at a glance, gone before the next row rises
inline constexpr float kPlusRise = 4;       // world units it floats up
inline constexpr int kPopupOrder = 9;       // over bubbles and shells

// Shells.
inline constexpr float kShellRadius = 1.5f; // a small pickup; the receiver's box does the catching
inline constexpr int kShellOrder = 8;

} // namespace tp::field
