// AsyncOperation: a scene loading in the background (SceneManager::LoadSceneAsync).
#pragma once

#include "engine/object/Scene.hpp"

#include <memory>

namespace tp {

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
    /// The scene as built, not yet awake (null before the build and once it is entered or abandoned).
    const Scene* scene() const { return scene_.get(); }

  private:
    friend class Engine;
    int buildIndex_ = -1;
    bool done_ = false;
    bool abandoned_ = false;
    std::unique_ptr<Scene> scene_;
};

} // namespace tp
