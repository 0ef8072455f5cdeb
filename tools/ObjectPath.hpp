// An object by path from a root's name ("Parent/Child/..."), shown or hidden: how the screen stages and
// the scene fixtures of the tests name what they press and read.
#pragma once

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"

#include <string>

namespace tp {

inline GameObject* FindByPath(Engine& engine, const std::string& path) {
    std::string first = path.substr(0, path.find('/'));
    GameObject* found = nullptr;
    engine.ForEachObject([&](GameObject& o) {
        if (!found && o.name == first && !o.IsDestroyed()) found = &o;
    });
    for (std::size_t at = path.find('/'); found && at != std::string::npos;) {
        std::size_t end = path.find('/', at + 1);
        found = found->FindChild(path.substr(at + 1, end == std::string::npos ? end : end - at - 1));
        at = end;
    }
    return found;
}

} // namespace tp
