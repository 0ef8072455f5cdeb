// SceneManager: scenes by build index.
//
// The game registers one builder per build index at start-up (0 is the menu
// scene, where the program starts; 1 is the play scene). LoadScene swaps scenes
// at the end of the current frame; objects kept with DontDestroyOnLoad survive.
#pragma once

#include "engine/object/Scene.hpp"

#include <functional>
#include <string>

namespace tp {

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    static void Register(int buildIndex, std::string name, SceneBuilder build);
    static const SceneBuilder* Builder(int buildIndex);
    static std::string Name(int buildIndex);
    /// Replaces the active scene at the end of the current frame.
    static void LoadScene(int buildIndex);
    static int ActiveBuildIndex();
};

} // namespace tp
