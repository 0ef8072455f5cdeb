#include "game/flow/SceneLoaderPlayScene.hpp"

#include "game/core/Trace.hpp"

namespace tp {

std::shared_ptr<AsyncOperation> SceneLoaderPlayScene::loader;

void SceneLoaderPlayScene::OnEnable() {
    StartCoroutine(LoadAsyncScene());
}

Routine SceneLoaderPlayScene::LoadAsyncScene() {
    loader = SceneManager::LoadSceneAsync(1);
    loader->allowSceneActivation = false;
    Trace::Event("scene_preload", {{"build_index", 1}});
    // Kept alive until the activation is allowed, as the load's owner.
    while (!loader->allowSceneActivation) co_await Wait{0.1f};
}

void SceneLoaderPlayScene::LoaPlayScene() {
    if (!loader) return;
    loader->allowSceneActivation = true;
    Trace::Event("scene_activation_allowed", {{"build_index", 1}});
}

bool SceneLoaderPlayScene::Call(std::string_view op) {
    if (op != "LoaPlayScene") return false;
    LoaPlayScene();
    return true;
}

} // namespace tp
