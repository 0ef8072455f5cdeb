// SilentAudioDevice: an audio device that plays nothing aloud.
//
// Playback advances only through Advance(seconds), driven by game time, so a
// clip of 1 s at pitch 2 stops playing after 0.5 s of game time, headless and
// exactly. Used by headless runs and wherever no sound device opens.
#pragma once

#include "engine/audio/AudioDevice.hpp"

#include <functional>
#include <vector>

namespace tp {

class SilentAudioDevice final : public AudioDevice {
  public:
    static constexpr int kSampleRate = 48000;
    SilentAudioDevice() : AudioDevice(kSampleRate) {}
    bool silent() const override { return true; }
    void Advance(double seconds) override;

    /// From now on Advance mixes the sound it moves past through the real mixer and hands it to `sink`
    /// (interleaved stereo frames at kSampleRate), only the clips that pass `heard` when given: the game's
    /// sound as played, measured offline.
    using Sink = std::function<void(const float* frames, int count)>;
    void Render(Sink sink, std::function<bool(const AudioClip&)> heard = {});
    /// The mixer, for measurements of what it played.
    const Mixer& mixer() const { return mixer_; }

  private:
    Sink sink_;
    std::vector<float> buffer_;
    double carry_ = 0; ///< fraction of an output frame not yet advanced
};

} // namespace tp
