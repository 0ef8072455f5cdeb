#include "game/scenes/Scenes.hpp"

#include "engine/core/Random.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/assets/Art.hpp"
#include "game/core/DataContainer.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/PlayHud.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/TemplatesBall.hpp"
#include "game/scenes/TemplatesField.hpp"

namespace tp {

void RegisterGameScenes() {
    static bool artDone = false;
    if (!artDone) {
        Art::Register(); // sprites must exist before the builders look them up
        artDone = true;
    }
    RegisterBallTemplates();
    RegisterAnchorTemplate();
    RegisterFieldTemplates();
    SceneManager::Register(kMenuSceneIndex, "Menu", BuildMenuScene); // where the program starts
    SceneManager::Register(kPlaySceneIndex, "Play", BuildPlayScene);
}

void EnsureDataContainer() {
    if (DataContainer::instance) return;
    // The store moves itself to the objects kept across scenes when it wakes.
    Engine::Current().activeScene().Create("DataContainer").AddComponent<DataContainer>();
}

void StartDataContainer() {
    EnsureDataContainer();
    if (DataContainer* d = DataContainer::instance.Get()) Engine::Current().StartNow(*d);
}

void SeedGame(std::uint64_t seed) {
    Random::Engine().Seed(seed);
    SpawnerBubble::SeedRandom(seed);
}

} // namespace tp
