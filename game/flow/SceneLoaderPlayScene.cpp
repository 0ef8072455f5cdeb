#include "game/flow/SceneLoaderPlayScene.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/ball/CameraCalibrator.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/SceneIndex.hpp"
#include "game/core/Trace.hpp"

#include <algorithm>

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
    std::size_t sound = 0, atlas = 0;
    std::vector<std::pair<const Font*, int>> atlases;
    bool listed = false;
    while (!loader->allowSceneActivation) {
        co_await Wait{0.1f};
        // One effect or atlas a wait: on a slow phone each is a good part of a frame.
        if (sound < soundsAhead.size()) {
            if (const auto& clip = soundsAhead[sound++]) clip->data();
        } else if (!listed && loader->scene()) {
            float uiScale = 0;
            CameraCalibrator::PlannedPixelsPerUnit(playField, playTopClearance, uiScale);
            if (atlasesAhead) atlases = AtlasesOf(*loader->scene(), uiScale);
            listed = true;
        } else if (atlas < atlases.size()) {
            atlases[atlas].first->Atlas(atlases[atlas].second);
            ++atlas;
        }
    }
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

std::vector<std::pair<const Font*, int>> SceneLoaderPlayScene::AtlasesOf(const Scene& scene, float uiScale) {
    std::vector<std::pair<const Font*, int>> out;
    if (uiScale <= 0) return out;
    for (const auto& o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (const Text* t : o->GetComponents<Text>()) {
            const Font* f = Font::Get(t->font == Text::Font::Body ? Font::Face::Body : Font::Face::Display);
            if (!f) f = Font::Get(Font::Face::Display);
            if (!f || t->fontSize <= 0) continue;
            std::pair<const Font*, int> a{f, Font::AtlasSizeFor(t->fontSize * uiScale)};
            if (std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
        }
    }
    return out;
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
