// The build indices the scenes are registered under: the menu, where the program starts, and the play
// scene. Kept apart from the scenes' builders so the behaviours that load or watch a scene need nothing
// of how it is built.
#pragma once

namespace tp {

inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kPlaySceneIndex = 1;

} // namespace tp
