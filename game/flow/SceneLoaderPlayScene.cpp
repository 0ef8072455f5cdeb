#include "game/flow/SceneLoaderPlayScene.hpp"

#include "game/core/SceneIndex.hpp"
#include "game/core/Trace.hpp"

namespace tp {

std::shared_ptr<AsyncOperation> SceneLoaderPlayScene::loader;

void SceneLoaderPlayScene::OnEnable() {
    StartCoroutine(LoadAsyncScene());
}

Routine SceneLoaderPlayScene::LoadAsyncScene() {
    loader = SceneManager::LoadSceneAsync(kPlaySceneIndex);
    loader->allowSceneActivation = false;
    Trace::Event("scene_preload", {{"build_index", kPlaySceneIndex}});
    // Kept alive until the activation is allowed, as the load's owner.
    while (!loader->allowSceneActivation) co_await Wait{0.1f};
}

void SceneLoaderPlayScene::LoaPlayScene() {
    if (!loader) return;
    loader->allowSceneActivation = true;
    Trace::Event("scene_activation_allowed", {{"build_index", kPlaySceneIndex}});
}

bool SceneLoaderPlayScene::Call(std::string_view op) {
    if (op != "LoaPlayScene") return false;
    LoaPlayScene();
    return true;
}

} // namespace tp
