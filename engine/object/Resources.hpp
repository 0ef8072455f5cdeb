// Resources: templates by resource path.
//
// A template ("Prefab/normalBubble") is a builder of an object tree, registered
// once at start-up and placed with Instantiate (Scene.hpp):
//
//     Resources::Register("Prefab/Anchor", [](Scene& s) -> GameObject& { ... });
//     GameObject& a = Instantiate(Resources::Load("Prefab/Anchor"), {9, 83, 0});
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tp {

class GameObject;
class Scene;

/// A builder of an object tree; returns the root.
using TemplateBuilder = std::function<GameObject&(Scene&)>;

struct Template {
    std::string path;
    TemplateBuilder build;
};

class Resources {
  public:
    static void Register(std::string path, TemplateBuilder build);
    /// The template at `path`, or nullptr.
    static const Template* Load(std::string_view path);
};

} // namespace tp
