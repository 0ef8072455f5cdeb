// SdlAudioDevice: the mixer on an SDL2 audio device.
//
// Opens the default output as float stereo (SDL converts if the hardware wants
// something else) at the rate SDL prefers, 48 kHz asked, and mixes in SDL's
// audio callback. Calls from the main thread take SDL_LockAudioDevice.
//
// In a browser the device opens at once but stays silent until the page's
// first touch or key press resumes the audio context (autoplay rule); sounds
// started before then simply begin late.
#pragma once

#include "engine/audio/AudioDevice.hpp"

#include <SDL2/SDL_audio.h>

namespace tp {

class SdlAudioDevice final : public AudioDevice {
  public:
    /// Null when SDL has no audio output here.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    bool silent() const override { return false; }

  private:
    SdlAudioDevice() : AudioDevice(48000) {}
    static void Callback(void* self, Uint8* stream, int bytes);
    void Lock() const override { SDL_LockAudioDevice(id_); }
    void Unlock() const override { SDL_UnlockAudioDevice(id_); }
    std::int64_t FramesSinceMix() const override;

    SDL_AudioDeviceID id_ = 0;
    Uint64 lastMix_ = 0; ///< performance counter when the callback last began
    int lastFrames_ = 0; ///< frames it mixed
};

} // namespace tp
