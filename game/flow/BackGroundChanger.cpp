#include "game/flow/BackGroundChanger.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/core/SceneIndex.hpp"

namespace tp {

void BackGroundChanger::Start() {
    StartCoroutine(ActivateLoader());
}

Routine BackGroundChanger::ActivateLoader() {
    co_await Wait{0.1f};
    if (auto* loader = sceneLoaderGameobject.MustGet()) loader->SetActive(true);
}

void BackGroundChanger::ChangeBackground(const Sprite* backGround) {
    if (auto* r = GetComponent<SpriteRenderer>()) r->sprite = backGround;
}

void BackGroundChanger::LoadSceneOne() {
    SceneManager::LoadScene(kPlaySceneIndex);
}

bool BackGroundChanger::Call(std::string_view op) {
    if (op != "LoadSceneOne") return false;
    LoadSceneOne();
    return true;
}

} // namespace tp
