#include "engine/scene/SceneManager.hpp"

#include "engine/object/Engine.hpp"

namespace tp {

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder build) {
    Engine::RegisterScene(buildIndex, std::move(name), std::move(build));
}
const SceneBuilder* SceneManager::Builder(int buildIndex) {
    return Engine::SceneBuilderOf(buildIndex);
}
std::string SceneManager::Name(int buildIndex) {
    return Engine::SceneName(buildIndex);
}
void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().RequestSceneLoad(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().LoadSceneAsync(buildIndex);
}
int SceneManager::ActiveBuildIndex() {
    return Engine::Current().activeScene().buildIndex();
}

} // namespace tp
