// SceneManager: scenes by build index.
//
// The game registers one builder per build index at start-up (0 is the menu
// scene, where the program starts; 1 is the play scene). LoadScene swaps scenes
// at the end of the current frame; objects kept with DontDestroyOnLoad survive.
#pragma once

#include "engine/object/Scene.hpp"

#include <functional>
#include <memory>
#include <string>

namespace tp {

using SceneBuilder = std::function<void(Scene&)>;

/// A background scene load. The scene is built (objects created, not yet
/// awake) at the end of the frame in which the load was asked for; it becomes
/// the active scene at the end of the first frame in which the build is done
/// and allowSceneActivation is true. A scene change abandons other pending loads.
class AsyncOperation {
  public:
    bool allowSceneActivation = true;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : scene_ ? 0.9f : 0.0f; }
    int buildIndex() const { return buildIndex_; }

  private:
    friend class Engine;
    int buildIndex_ = -1;
    bool done_ = false;
    bool abandoned_ = false;
    std::unique_ptr<Scene> scene_;
};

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
