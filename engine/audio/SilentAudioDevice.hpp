// SilentAudioDevice: an audio device that plays nothing aloud.
//
// Playback advances only through Advance(seconds), driven by game time, so a
// clip of 1 s at pitch 2 stops playing after 0.5 s of game time, headless and
// exactly. Used by headless runs and wherever no sound device opens.
#pragma once

#include "engine/audio/AudioDevice.hpp"

namespace tp {

class SilentAudioDevice final : public AudioDevice {
  public:
    static constexpr int kSampleRate = 48000;
    SilentAudioDevice() : AudioDevice(kSampleRate) {}
    bool silent() const override { return true; }
    void Advance(double seconds) override;

  private:
    double carry_ = 0; ///< fraction of an output frame not yet advanced
};

} // namespace tp
