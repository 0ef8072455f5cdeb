// The menu scene (build index 0), where the program starts.
#pragma once

namespace tp {

class Scene;

inline constexpr int kMenuSceneIndex = 0;

void BuildMenuScene(Scene& scene);
/// Installs the advertisement provider the game ships (SimulatedAdNetwork), dressed in the game's art.
void InstallAdNetwork();

} // namespace tp
