// The play scene (build index 1): the rink, camera, ball, boundaries and the
// bubble field.
#pragma once

#include "game/core/SceneIndex.hpp" // kPlaySceneIndex: the index it is built under

namespace tp {

class Scene;

void BuildPlayScene(Scene& scene);

} // namespace tp
