// Scenes and templates.
//
// A Scene owns its GameObjects, in creation order. Scenes are built by a
// function registered for a build index (SceneManager.hpp); a builder creates
// objects with Create and AddComponent and sets their fields. Awake and OnEnable
// run after the builder returns, object by object in creation order, and Start
// before the first frame's Update in the same order: an object created first
// starts first.
//
// Templates ("Prefab/normalBubble") are builders registered by resource path
// (Resources.hpp) and placed with Instantiate, which awakens the new objects
// once the whole copy is built:
//
//     Resources::Register("Prefab/Anchor", [](Scene& s) -> GameObject& { ... });
//     GameObject& a = Instantiate(Resources::Load("Prefab/Anchor"), {9, 83, 0});
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Resources.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class Scene {
  public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    /// A new active object; its Awake runs when the scene or template build ends,
    /// or, at other times, when its components are added.
    GameObject& Create(std::string name, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  private:
    friend class Engine;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

/// A builder of a scene's objects, registered for a build index.
using SceneBuilder = std::function<void(Scene&)>;

/// Places a copy of `tpl` in the active scene at a world position and rotation
/// (Euler degrees). Awake/OnEnable of the copy run before this returns.
GameObject& Instantiate(const Template* tpl, Vec3 position = {}, Vec3 eulerDeg = {});
/// Destroys the object and its children at the end of the frame, or after `seconds`.
void Destroy(GameObject& obj, float seconds = 0);
/// Keeps a root object alive across scene changes.
void DontDestroyOnLoad(GameObject& obj);

} // namespace tp
