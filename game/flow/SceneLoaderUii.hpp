// SceneLoaderUii: the way from the play scene back to the menu.
//
// Its object is woken by the ceiling at game over: it starts a background load of the menu scene (build
// index 0) with activation held back. LoadUiScene() (the game-over panel's back button) removes the banner,
// ends a double score won in the prize draw and enters the menu.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/scene/SceneManager.hpp"

#include <memory>

namespace tp {

class SceneLoaderUii : public Behaviour {
  public:
    /// The menu scene's load; replaced by each new load, empty until the first.
    static std::shared_ptr<AsyncOperation> loader;

    void OnEnable() override;
    /// Leaves the play scene for the menu scene.
    void LoadUiScene();
    bool Call(std::string_view op) override;

  private:
    Routine LoadAsyncScene();
};

} // namespace tp
