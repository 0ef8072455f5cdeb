// PlayTuning: every value the play scene sets, with the reason for it.
//
// World units throughout (one unit is 0.1 m to Box2D). The rink is centred on
// the origin and the camera looks at it from z = -10.
#pragma once

#include "game/field/RowGeometry.hpp"
#include "game/scenes/FieldTuning.hpp"

namespace tp::play {

// --- Rink and camera -------------------------------------------------------
// The rink is the field the camera shows whole on every screen (CameraCalibrator), below the interface's
// band, above the banner's strip and inside the safe area. Floor and roof values are further down.
/// At its narrowest the view is this wide (W = 42): the outermost slots (0.825 W) keep their 4.75-unit
/// bubbles 0.6 clear of the walls' inner faces (W - 2), and neighbouring slots (0.3 W) do not touch.
inline constexpr float kRinkWidth = 84;
/// The camera sits in front of the field; the conversions ignore its distance.
inline constexpr float kCameraZ = -10;

// --- Physics world ---------------------------------------------------------
/// The world's pull (the anchor falls by it); the ball multiplies it by kBallGravityScale.
inline constexpr float kGravity = -400;
/// Every impact bounces: the livelier-with-every-contact ball depends on it.
inline constexpr float kRestitutionThreshold = 0;

// --- Ball ------------------------------------------------------------------
// Once its bounciness has climbed, every contact sends the ball off at its cap, so a shot lasts as long
// as the ball takes to find a way down past the rows, and hits a bubble at about every crossing. The
// values below fly the same paths as cap 400, pull 400, force 180, drag 0.2 did, twice as fast (speed x 2,
// pull x 4, drag x 2): the same hits in half the time. The pull is 1.2 times more again, and friction is
// gone, to shorten the longest shots (docs/playfield.md has the figures).
/// A full drag straight down (|direction| = 1) starts at 360 units/s: with the ball's pull it crosses
/// the 124 units from home to the floor in about 0.2 s.
inline constexpr float kBallForce = 360;
/// Unit mass: the impulse is the launch speed.
inline constexpr float kBallMass = 1;
/// The ball's pull, 1920 units/s^2 (the world's stays 400, so the anchor falls as before): it bends a
/// ball skimming from wall to wall at the cap down by 2 W g / cap^2 = 0.25 rad a crossing on 9:16.
inline constexpr float kBallGravityScale = 4.8f;
/// Twice the old 0.2, for the flight twice as fast.
inline constexpr float kBallDrag = 0.4f;
/// Body of the ball sprite (5.5 across with its glow).
inline constexpr float kBallRadius = 2;
/// Bounciness climbs past 1, so after a few contacts every bounce leaves at this speed: 800 units/s
/// (13.3 per step, a screen's height in 0.18 s) is fast, but the trails keep it readable, and a slower
/// ball means fewer hits per second: at 500 the shots were as short only with a pull so strong that a
/// shot hit 10 bubbles instead of 17.
inline constexpr float kBallMaxSpeed = 800;
/// The material's bounciness before the first return home (the code resets it to 0.57 afterwards).
inline constexpr float kBallBounciness = 0.57f;
/// None: at a bounciness of 10 the bounce impulse is huge, and friction with it took fall speed away
/// at every wall, keeping a lively ball level; without it the long shots were shorter.
inline constexpr float kBallFriction = 0;

/// Half the shots are home within 2.5 s and one in ten takes over 9 s (the autoplayer's games): a finger
/// held 3 s into a flight hurries only the long ones, which are bounces off walls the player only waits on.
inline constexpr float kHurryAfter = 3;
/// Three ticks a frame: a 19 s flight is over in 8.3 s, and the ball, at its cap, still reads as a ball
/// with its trails (at four, it crosses the field in three frames).
inline constexpr int kHurryTicksPerFrame = 3;

// --- Aim dots --------------------------------------------------------------
inline constexpr int kDotAmount = 10; ///< ten dots: the colour blend runs over exactly ten
/// Dots catch up in about 0.1 s near the ball and more slowly further out, so the line bends as it turns.
inline constexpr float kDotFollowSpeed = 18;
inline constexpr float kDotCurveEnd = 0.6f; ///< followCurve(t) = kDotCurveEnd * t: the far end lags

// --- Boundaries ------------------------------------------------------------
/// Wall thickness; centred at +-(W - 1), the outer face is at the view's edge.
inline constexpr float kWallWidth = 2;
/// Walls reach from y = -207 to 193, past the roof: nothing leaves the field sideways.
inline constexpr float kWallHeight = 400;
/// A solid roof along the rink's top, under the interface's band: a ball made lively
/// by its contacts would otherwise fly hundreds of units up and out of sight for seconds; off the
/// roof an upward aim becomes a bank shot.
inline constexpr float kRoofY = 72.1f;
inline constexpr float kRoofHeight = 2;
/// The floor's object height: rows spawn under it (RowGeometry).
inline constexpr float kFloorY = rows::kFloorY;
inline constexpr float kFloorHeight = 4;
/// The floor's trigger reaches this far below its top face (-61): at its speed cap the ball moves several
/// units per step and could cross a thin floor between two steps without ever overlapping it.
inline constexpr float kFloorDepth = 24;
/// Floor and ceiling reach well past the walls on every screen (W is at most about 53).
inline constexpr float kZoneWidth = 400;
/// The rink reaches down to the floor's top face: the lowest row, risen to -53.5, shows whole above it.
inline constexpr float kRinkBottom = kFloorY + kFloorHeight / 2;
/// And up to the roof's lower face (71.1): a ball flying up to the roof never passes behind the band.
inline constexpr float kRinkTop = kRoofY - kRoofHeight / 2;
/// Rows stop at -53.5 + 12 k; row 9, at 54.5, has its lower edge (49.75) in the ceiling band 48..50:
/// nine rows fit between floor and ceiling.
inline constexpr float kCeilingY = 49;
inline constexpr float kCeilingHeight = 2;
/// One row below the ceiling: a row at 42.5 (one rise from the end) reaches into 36..38 and trembles.
inline constexpr float kShakeWallY = 37;
inline constexpr float kShakeWallHeight = 2;

// The rows' stops against the floor and the walls above (RowGeometry).
/// The lower edge of the bubbles of a row (RowY).
constexpr float RowLowerEdge(int row) {
    return rows::RowY(row) - field::kBubbleRadius;
}
constexpr bool InBand(float y, float centre, float height) {
    return y >= centre - height / 2 && y <= centre + height / 2;
}
static_assert(RowLowerEdge(0) > kRinkBottom, "a row shows whole above the floor after its first rise");
static_assert(RowLowerEdge(rows::kRowsBelowCeiling) > kCeilingY - kCeilingHeight / 2 &&
                  RowLowerEdge(rows::kRowsBelowCeiling - 1) < kCeilingY - kCeilingHeight / 2,
              "nine rows fit under the ceiling band; the tenth reaches into it");
static_assert(
    InBand(RowLowerEdge(rows::kRowsBelowCeiling - 1), kShakeWallY, kShakeWallHeight) &&
        RowLowerEdge(rows::kRowsBelowCeiling - 2) < kShakeWallY - kShakeWallHeight / 2,
    "a row one rise from the ceiling reaches into the shake band and trembles; one below it does not");

// --- Touch box -------------------------------------------------------------
/// Where the box stands before the power-ups place it at viewport (0.5, 0.97); the interface sizes it
/// to its buttons (TouchColliderFitter), so every touch outside them aims.
inline constexpr float kTouchBoxY = 66.8f;

// --- Sound -----------------------------------------------------------------
inline constexpr float kBounceVolume = 1.0f; ///< the clip itself is mastered a little under the bursts

// --- Trails ----------------------------------------------------------------
inline constexpr float kTrailSeconds = 0.22f;    ///< a short wake: long trails hide the bubbles' numbers
inline constexpr float kTrailWidth = 3.6f;       ///< a little narrower than the ball's body
inline constexpr float kGlowTrailSeconds = 0.1f; ///< the bright core fades faster
inline constexpr float kGlowTrailWidth = 1.6f;

} // namespace tp::play
