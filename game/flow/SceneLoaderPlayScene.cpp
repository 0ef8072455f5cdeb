#include "game/flow/SceneLoaderPlayScene.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/ball/CameraCalibrator.hpp"
#include "game/core/DataContainer.hpp"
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
    PaintPlaySceneAhead();
    // Kept alive until the activation is allowed, as the load's owner.
    while (!loader->allowSceneActivation) co_await Wait{0.1f};
}

void SceneLoaderPlayScene::PaintPlaySceneAhead() const {
    // Undrawn runs have no renderer: nothing to paint (and none is made for it).
    RenderSystem* render = Engine::Current().FindModule<RenderSystem>();
    if (!render || (paintAhead.empty() && backgrounds.empty())) return;
    float uiScale = 0;
    const float ppu = CameraCalibrator::PlannedPixelsPerUnit(playField, playTopClearance, uiScale);
    if (ppu <= 0) return;
    const auto ahead = [&](const Sprite* s) {
        if (s) render->PaintAhead(s, s->units == Sprite::Units::World ? ppu : uiScale);
    };
    const DataContainer* d = DataContainer::instance.Get();
    const int bg = d ? d->selectedBackground : 1;
    if (bg >= 1 && bg <= int(backgrounds.size())) ahead(backgrounds[std::size_t(bg - 1)]);
    for (const Sprite* s : paintAhead) ahead(s);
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
