// SceneLoaderPlayScene: builds the play scene in the background and enters it on request.
//
// Each time its object is enabled it starts a background load of the play scene (build index 1) with
// activation held back; LoaPlayScene() lets it through, and the play scene replaces the menu at the end of
// that frame (or as soon as the build is done). As the load starts it has the pictures the play scene's
// first frames draw painted ahead, a few rows a frame (RenderSystem::PaintAhead), at the sizes the play
// scene's camera and interface will ask for: entering play then only uploads them. Sound effects that
// would be made on their first play (the play button's click) are made in the meantime, one a wait, and
// then the glyph atlases the built play scene's texts will draw with, one a wait.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/SceneManager.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace tp {

class SceneLoaderPlayScene : public Behaviour {
  public:
    /// The play scene's load; replaced by each new load, empty until the first.
    static std::shared_ptr<AsyncOperation> loader;

    /// Set with the scene: pictures the play scene's first frames draw, in the order they are painted.
    std::vector<const Sprite*> paintAhead;
    /// Set with the scene: the play scene's backgrounds by the player's choice (1 first); the chosen one
    /// is painted ahead first.
    std::vector<const Sprite*> backgrounds;
    /// Set with the scene: what the play scene's camera fits (CameraCalibrator): its field, world units,
    /// and the reference pixels kept above it.
    Vec2 playField;
    float playTopClearance = 0;
    /// Set with the scene: whether to bake the play scene's glyph atlases ahead once it is built.
    bool atlasesAhead = false;
    /// Set with the scene: effects made ahead, in this order.
    std::vector<std::shared_ptr<const AudioClip>> soundsAhead;

    void OnEnable() override;
    /// Allows the play scene's activation; nothing happens before a load has begun.
    void LoaPlayScene();
    bool Call(std::string_view op) override;

  private:
    Routine LoadAsyncScene();
    void PaintPlaySceneAhead() const;
    /// The faces and atlas rungs the built scene's shown texts start with, at the planned interface scale.
    static std::vector<std::pair<const Font*, int>> AtlasesOf(const Scene& scene, float uiScale);
};

} // namespace tp
