// Templates of the ball's part of the play scene: "Prefab/AimDot".
#pragma once

namespace tp {

void RegisterBallTemplates();

} // namespace tp
