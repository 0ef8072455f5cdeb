// The play scene (build index 1): the rink, camera, ball, boundaries and the
// bubble field.
#pragma once

namespace tp {

class Scene;

inline constexpr int kPlaySceneIndex = 1;

void BuildPlayScene(Scene& scene);

} // namespace tp
