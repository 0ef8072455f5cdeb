// RowGeometry: where a row of bubbles spawns, how far each round lifts it, where it fades in.
//
// The spawner, the bubbles, the play scene's floor and ceiling and the autoplayer's sense of danger
// all read these, so the rows' stops stay in step with the walls that catch them.
#pragma once

namespace tp::rows {

/// The floor's object height: rows spawn just under it.
inline constexpr float kFloorY = -63;
/// A new row waits this far below the floor, hidden under it, before its first rise.
inline constexpr float kSpawnBelowFloor = 2.5f;
/// The spawn line (-65.5).
inline constexpr float kSpawnY = kFloorY - kSpawnBelowFloor;
/// World units a row rises each round: one bubble's height and a little gap.
inline constexpr float kRise = 12;
/// Where a new row's first rise ends (-53.5): it shows just above the floor.
inline constexpr float kFirstStopY = kSpawnY + kRise;
/// Where a row stands `row` rounds after its first rise: -53.5, -41.5, ... 54.5 for row 9.
constexpr float RowY(int row) {
    return kFirstStopY + kRise * float(row);
}
/// A bubble whose rise ends below this fades in (it came up from under the floor).
inline constexpr float kFadeInBelow = -53.3f;
/// Rows 0..8 fit between floor and ceiling; row 9 reaches into the ceiling band.
inline constexpr int kRowsBelowCeiling = 9;

static_assert(kSpawnY == -65.5f && kFirstStopY == -53.5f, "the spawn line and first stop are exact in float");
static_assert(kFirstStopY < kFadeInBelow,
              "a new row must end its first rise below the fade-in line, so it fades in");
static_assert(RowY(1) > kFadeInBelow, "a row already on show must never fade in again");

} // namespace tp::rows
