// SceneManager: scenes by build index.
//
// The game registers one builder per build index at start-up (0 is the menu
// scene, where the program starts; 1 is the play scene). LoadScene swaps scenes
// at the end of the current frame; objects kept with DontDestroyOnLoad survive.
#pragma once

#include "engine/object/AsyncOperation.hpp"
#include "engine/object/Scene.hpp"

#include <memory>
#include <string>

namespace tp {

/// A facade over Engine, which holds the registry and does the loading.
class SceneManager {
  public:
    static void Register(int buildIndex, std::string name, SceneBuilder build);
    static const SceneBuilder* Builder(int buildIndex);
    static std::string Name(int buildIndex);
    /// Replaces the active scene at the end of the current frame.
    static void LoadScene(int buildIndex);
    static int ActiveBuildIndex();
    /// Starts a background load of `buildIndex` (see AsyncOperation).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
};

} // namespace tp
