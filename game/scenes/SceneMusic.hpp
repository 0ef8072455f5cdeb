// The music object both scenes carry: "Music", an audio source with InGameMusic over the four songs.
#pragma once

namespace tp {

class AudioSource;
class Scene;

/// The songs (about -18.5 LUFS) sit about 10 dB under the gameplay sounds as a game plays them: bursts and
/// bounces overlap and sum to about -15 LUFS, 4 dB over one sound alone (tidepop_sounds --game). The
/// bursts and the bounce lead, the music carries.
inline constexpr float kMusicVolume = 0.45f;

/// Adds "Music" to the scene and returns its audio source.
AudioSource& AddSceneMusic(Scene& scene);

} // namespace tp
