// PlayHud: the play scene's interface and the power-ups' scene objects.
//
// AddPlayHud adds, in this order: the background picture (scaled to cover the
// screen once the camera is fitted), the anchor markers ("AnchorMarker", inactive), the shell receiver,
// the marker placement (it reads the camera, so the play scene creates the
// camera fit first), the canvas with the top band (shells, anchor button,
// score, fireball button, best score and pearls) and the two game-over panels,
// then the power-up handlers and button enablers, and fills in the game
// manager on `objects.gameManager`. It tells the camera's fit how tall the band
// is (the field goes below it) and sizes the play scene's "TouchCollider" box to
// the band's buttons: the ball's touch polling ignores touches there, so
// pressing a power-up button never aims the ball, while any other touch does.
//
// The power-up buttons start pressable and become pressable again, after a
// launch or an anchor round, when the ball is ready to be aimed: the
// PowerUpReadyWatcher raises the hub's ButtonEnable() on the first frame after
// onButtonDisable in which the ball is shown and its touchAllowed is true (the
// first bubble's rise has ended, or the ball is back after an anchor round).
#pragma once

#include "game/scenes/PlayField.hpp"

namespace tp {

/// Adds the interface, the power-ups and the game manager's references to the play scene.
void AddPlayHud(Scene& scene, const PlayObjects& objects);
/// Reference pixels the camera's fit keeps above the field: the interface's band, under its count badges
/// (196).
inline constexpr float kHudFieldBelow = 204;
/// Registers "Prefab/Anchor".
void RegisterAnchorTemplate();

} // namespace tp
