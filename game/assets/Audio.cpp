#include "game/assets/Audio.hpp"

#include "game/assets/Songs.hpp"
#include "game/assets/Sounds.hpp"
#include "game/assets/Synth.hpp"

#include <map>

namespace tp {

namespace {

// Effects are synthesised when first played (AudioClip's `make`): a scene names every sound it may play when
// it is built, and rendering them all then would hold up its first frame. Songs are streamed clips, made up
// front at no cost.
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
    if (Sounds::Target(name) == 0) return nullptr; // no such effect
    std::string key(name);
    AudioClip later{.name = key, .sampleRate = Synth::kRate, .channels = 1, .make = [key] {
                        return Sounds::Make(key)->samples;
                    }};
    return clips.emplace(key, std::make_shared<const AudioClip>(std::move(later))).first->second;
}

std::vector<std::string> Audio::Names() {
    return Get().names;
}

} // namespace tp
