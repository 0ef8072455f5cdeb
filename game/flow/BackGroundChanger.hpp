// BackGroundChanger: the menu scene's background picture, and the start of the play scene's preload.
//
// Shortly after the menu scene starts it wakes the inactive play-scene preloader, so the play scene is
// built in the background while the player looks at the menu.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Sprite.hpp"

namespace tp {

class BackGroundChanger : public Behaviour {
  public:
    /// Set with the scene: the inactive object carrying SceneLoaderPlayScene.
    Ref<GameObject> sceneLoaderGameobject;

    void Start() override;

    /// Shows `backGround` on this object's sprite renderer.
    void ChangeBackground(const Sprite* backGround);
    /// Enters the play scene at once: no background load, no advertisement.
    void LoadSceneOne();
    bool Call(std::string_view op) override;

  private:
    Routine ActivateLoader();
};

} // namespace tp
