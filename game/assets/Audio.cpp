#include "game/assets/Audio.hpp"

#include "game/assets/Songs.hpp"
#include "game/assets/Sounds.hpp"

#include <map>

namespace tp {

namespace {

// Effects are rendered on first use; songs are streamed clips, made up front at no cost.
struct Registry {
    std::vector<std::string> names = Sounds::Names();
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    Registry() {
        for (const auto& song : Songs::All()) {
            names.push_back(song.name);
            clips.emplace(song.name, std::make_shared<const AudioClip>(Sequencer::Make(song)));
        }
    }
};

Registry& Get() {
    static Registry r;
    return r;
}

} // namespace

std::shared_ptr<const AudioClip> Audio::Clip(std::string_view name) {
    auto& clips = Get().clips;
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    auto made = Sounds::Make(name);
    if (!made) return nullptr;
    return clips.emplace(std::string(name), std::make_shared<const AudioClip>(std::move(*made)))
        .first->second;
}

std::vector<std::string> Audio::Names() {
    return Get().names;
}

} // namespace tp
