#include "game/flow/SceneLoaderUii.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/SceneIndex.hpp"
#include "game/core/Trace.hpp"

namespace tp {

std::shared_ptr<AsyncOperation> SceneLoaderUii::loader;

void SceneLoaderUii::OnEnable() {
    StartCoroutine(LoadAsyncScene());
}

Routine SceneLoaderUii::LoadAsyncScene() {
    loader = SceneManager::LoadSceneAsync(kMenuSceneIndex);
    loader->allowSceneActivation = false;
    Trace::Event("scene_preload", {{"build_index", kMenuSceneIndex}});
    co_await NextFrame{};
}

void SceneLoaderUii::LoadUiScene() {
    AdNetwork::Get().DestroyBanner(); // also with advertisements off: nothing to lose
    Trace::Event("ad_request", {{"kind", "banner_destroy"}});
    // A double score from the prize draw lasts one visit of the play scene only.
    if (auto* data = DataContainer::instance.Get()) data->X2Score(false);
    if (!loader) return;
    loader->allowSceneActivation = true;
    Trace::Event("scene_activation_allowed", {{"build_index", kMenuSceneIndex}});
}

bool SceneLoaderUii::Call(std::string_view op) {
    if (op != "LoadUiScene") return false;
    LoadUiScene();
    return true;
}

} // namespace tp
