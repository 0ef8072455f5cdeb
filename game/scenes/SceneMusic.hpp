// The music object both scenes carry: "Music", an audio source with InGameMusic over the four songs.
#pragma once

namespace tp {

class AudioSource;
class Scene;

/// Adds "Music" to the scene and returns its audio source.
AudioSource& AddSceneMusic(Scene& scene);

} // namespace tp
