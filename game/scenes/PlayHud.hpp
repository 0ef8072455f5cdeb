// PlayHud: the play scene's interface and the power-ups' scene objects.
//
// AddPlayHud adds, in this order: the background picture, the anchor markers
// ("AnchorMarker", inactive) with the shell receiver and the "TouchCollider"
// box and the marker placement (after the camera fit, which the play scene
// creates first), the power-up handlers and button enablers, the canvas with
// the top band (shells, anchor button, score, fireball button, best score and
// pearls) and the two game-over panels, and fills in the game manager on
// `objects.gameManager`. Everything the power-up buttons must not aim the ball
// with sits in the top band, which the "TouchCollider" box covers.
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
/// Registers "Prefab/Anchor".
void RegisterAnchorTemplate();

} // namespace tp
