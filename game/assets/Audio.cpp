#include "game/assets/Audio.hpp"

#include "game/assets/Songs.hpp"
#include "game/assets/Sounds.hpp"

#include <map>

namespace tp {

namespace {

struct Registry {
    std::vector<std::string> names;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    Registry() {
        auto add = [&](AudioClip clip) {
            std::string name = clip.name;
            names.push_back(name);
            clips.emplace(std::move(name), std::make_shared<const AudioClip>(std::move(clip)));
        };
        for (AudioClip& c : Sounds::MakeAll()) add(std::move(c));
        for (const auto& song : Songs::All()) add(Sequencer::Make(song));
    }
};

const Registry& Get() {
    static const Registry r;
    return r;
}

} // namespace

std::shared_ptr<const AudioClip> Audio::Clip(std::string_view name) {
    const auto& clips = Get().clips;
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

std::vector<std::string> Audio::Names() {
    return Get().names;
}

} // namespace tp
