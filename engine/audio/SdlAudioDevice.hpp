// SdlAudioDevice: the mixer on an SDL2 audio device.
//
// Opens the default output as float stereo (SDL converts if the hardware wants
// something else) at the rate SDL prefers, 48 kHz asked, and mixes in SDL's
// audio callback. Calls from the main thread take SDL_LockAudioDevice.
//
// In a browser the device stays silent until the page's first touch or key
// press resumes the audio context (autoplay rule); sounds started before then
// simply begin late. So the page makes it on request (OnRequest) and opens the
// output on that first touch (OpenOutput): the first frame does not wait on it.
// An output that fails to open then leaves a device that plays in game time,
// as the silent one does.
#pragma once

#include "engine/audio/AudioDevice.hpp"

#include <SDL2/SDL_audio.h>

namespace tp {

class SdlAudioDevice final : public AudioDevice {
  public:
    /// Null when SDL has no audio output here.
    static std::unique_ptr<SdlAudioDevice> Open();
    /// A device whose output opens at OpenOutput; its mixer takes sounds at once.
    static std::unique_ptr<SdlAudioDevice> OnRequest();
    ~SdlAudioDevice() override;
    bool silent() const override { return failed_; }
    void Advance(double seconds) override;
    void OpenOutput() override;
    bool outputOpen() const override { return id_ != 0; }

  private:
    SdlAudioDevice() : AudioDevice(48000) {}
    static void Callback(void* self, Uint8* stream, int bytes);
    bool Start(); ///< opens SDL's output; false (said on stderr) when there is none
    void Lock() const override {
        if (id_ != 0) SDL_LockAudioDevice(id_);
    }
    void Unlock() const override {
        if (id_ != 0) SDL_UnlockAudioDevice(id_);
    }
    std::int64_t FramesSinceMix() const override;

    SDL_AudioDeviceID id_ = 0;
    Uint64 lastMix_ = 0;  ///< performance counter when the callback last began
    int lastFrames_ = 0;  ///< frames it mixed
    bool asked_ = false;  ///< the output was asked for (the subsystem is ours to leave)
    bool failed_ = false; ///< asked for on request and none opened: playback follows game time
    double carry_ = 0;    ///< a fraction of an output frame not yet advanced (failed_ only)
};

} // namespace tp
