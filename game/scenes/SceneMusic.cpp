#include "game/scenes/SceneMusic.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/Scene.hpp"
#include "game/assets/Audio.hpp"
#include "game/menus/InGameMusic.hpp"

namespace tp {

AudioSource& AddSceneMusic(Scene& s) {
    GameObject& o = s.Create("Music");
    auto& source = o.AddComponent<AudioSource>();
    // The first song is on the source from the start, so switching music on in a visit that began with
    // it off has something to play.
    source.clip = Audio::Clip("song1");
    source.volume = kMusicVolume;
    auto& songs = o.AddComponent<InGameMusic>();
    for (const char* name : {"song1", "song2", "song3", "song4"}) songs.music.push_back(Audio::Clip(name));
    return source;
}

} // namespace tp
