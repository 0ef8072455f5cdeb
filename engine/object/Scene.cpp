#include "engine/object/Scene.hpp"

#include "engine/object/Engine.hpp"

#include <cstdio>
#include <cstdlib>

namespace tp {

Scene::~Scene() = default;

GameObject& Scene::Create(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    objects_.push_back(std::move(obj));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    Engine* e = Engine::TryCurrent();
    bool live = e && !e->AwakeningDeferred() && (this == &e->activeScene() || this == &e->persistentScene());
    ref.pendingAwake_ = !live;
    return ref;
}

GameObject& Instantiate(const Template* tpl, Vec3 position, Vec3 eulerDeg) {
    if (!tpl) {
        std::fprintf(stderr, "Instantiate: no such template\n");
        std::abort();
    }
    return Engine::Current().Instantiate(*tpl, position, eulerDeg);
}
void Destroy(GameObject& obj, float seconds) {
    Engine::Current().Destroy(obj, seconds);
}
void DontDestroyOnLoad(GameObject& obj) {
    Engine::Current().MoveToPersistent(obj);
}

} // namespace tp
