// Audio: clips and sources.
//
// An AudioClip holds samples (float, interleaved) and knows its length. An
// AudioSource plays one clip at a time through the engine's mixer, with pitch
// (playback rate; 2 plays an octave higher in half the time) and volume.
// playOnAwake plays the clip each time the object becomes active (also on
// objects shown later, such as panels). Headless runs use a silent device that
// still advances playback with game time, so isPlaying() is meaningful in tests.
#pragma once

#include "engine/object/Component.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tp {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples; ///< interleaved
    float length() const {      ///< seconds
        return channels > 0 && sampleRate > 0
                   ? float(samples.size() / std::size_t(channels)) / float(sampleRate)
                   : 0;
    }
};

class AudioSource : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false; ///< play each time the object becomes active

    void Play(); ///< from the start
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    std::uint64_t voice_ = 0;
};

} // namespace tp
