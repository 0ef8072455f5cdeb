// The music object both scenes carry: "Music", an audio source with InGameMusic over the four songs.
#pragma once

namespace tp {

class AudioSource;
class Scene;

/// The songs (about -18.5 LUFS) sit 10 dB under the gameplay sounds (-19 LUFS), as players of the genre
/// expect: the bursts and the bounce lead, the music carries.
inline constexpr float kMusicVolume = 0.3f;

/// Adds "Music" to the scene and returns its audio source.
AudioSource& AddSceneMusic(Scene& scene);

} // namespace tp
