// SceneLoaderPlayScene: builds the play scene in the background and enters it on request.
//
// Each time its object is enabled it starts a background load of the play scene (build index 1) with
// activation held back; LoaPlayScene() lets it through, and the play scene replaces the menu at the end of
// that frame (or as soon as the build is done).
#pragma once

#include "engine/object/Component.hpp"
#include "engine/scene/SceneManager.hpp"

#include <memory>

namespace tp {

class SceneLoaderPlayScene : public Behaviour {
  public:
    /// The play scene's load; replaced by each new load, empty until the first.
    static std::shared_ptr<AsyncOperation> loader;

    void OnEnable() override;
    /// Allows the play scene's activation; nothing happens before a load has begun.
    void LoaPlayScene();
    bool Call(std::string_view op) override;

  private:
    Routine LoadAsyncScene();
};

} // namespace tp
