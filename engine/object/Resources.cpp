#include "engine/object/Resources.hpp"

#include <map>

namespace tp {
namespace {
std::map<std::string, Template, std::less<>>& templateRegistry() {
    static std::map<std::string, Template, std::less<>> r;
    return r;
}
} // namespace

void Resources::Register(std::string path, TemplateBuilder build) {
    Template t{path, std::move(build)};
    templateRegistry()[std::move(path)] = std::move(t);
}
const Template* Resources::Load(std::string_view path) {
    auto& r = templateRegistry();
    auto it = r.find(path);
    return it == r.end() ? nullptr : &it->second;
}

} // namespace tp
