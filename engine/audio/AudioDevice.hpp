// AudioDevice: where the mixer's output goes.
//
// Two kinds share one interface:
//   SdlAudioDevice     an SDL2 audio device; SDL's audio thread calls the mixer
//   SilentAudioDevice  no output; playback advances with game time (Advance),
//                      so headless runs and tests can ask what is playing
//
//     auto device = AudioDevice::Open(headless);   // silent when headless or no device
//     VoiceId v = device->Play(clip);
//     device->Advance(dt);                         // every frame; only the silent device uses it
//
// Every call is forwarded to the mixer under the device's lock, so it is safe
// from the main thread while the audio thread mixes.
#pragma once

#include "engine/audio/Mixer.hpp"

#include <memory>

namespace tp {

class AudioDevice {
  public:
    /// A silent device when `headless`, else an SDL device, falling back to silent if none opens.
    /// `onRequest`: the SDL device's output opens only at OpenOutput (a page opens it on the first touch:
    /// the browser keeps its audio suspended until then, and opening it costs the first frame).
    static std::unique_ptr<AudioDevice> Open(bool headless, bool onRequest = false);

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing is heard and playback follows Advance.
    virtual bool silent() const = 0;
    /// Moves playback on by `seconds` of game time (silent device only; a real device keeps its own time).
    virtual void Advance(double seconds) {}
    /// Opens an output asked for on request; sounds started before then wait at their start. Idempotent.
    virtual void OpenOutput() {}
    /// False while an output asked for on request has not been opened yet.
    virtual bool outputOpen() const { return true; }

    int sampleRate() const { return mixer_.sampleRate(); }

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                 bool loop = false);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetPitch(VoiceId voice, float pitch);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    /// Plays `next` on `voice` from the sample its clip ends on; false (nothing queued) when it is not
    /// playing.
    bool Queue(VoiceId voice, std::shared_ptr<const AudioClip> next);
    std::shared_ptr<const AudioClip> Clip(VoiceId voice) const; ///< what `voice` plays now
    double Time(VoiceId voice) const; ///< seconds into the clip, -1 when not playing
    int PlayingCount() const;
    void SetMasterVolume(float volume);
    /// Pauses the sound (advertisements); it fades out and in rather than stopping dead.
    void SetPaused(bool paused);
    bool paused() const;
    /// Holds the sound while the game stands still (the engine's pause), apart from SetPaused: either one
    /// keeps it silent, and each lets go only of its own hold.
    void SetHeld(bool held);
    /// True while either pause or hold keeps the output silent.
    bool silenced() const;

  protected:
    explicit AudioDevice(int sampleRate) : mixer_(sampleRate) {}
    virtual void Lock() const {}
    virtual void Unlock() const {}
    /// Output frames since the audio callback last began mixing (called under the lock): a sound started
    /// now starts that far into the next callback's output, at its own time.
    virtual std::int64_t FramesSinceMix() const { return 0; }

    Mixer mixer_;

  private:
    bool paused_ = false, held_ = false;

    struct Guard {
        const AudioDevice& d;
        explicit Guard(const AudioDevice& dev) : d(dev) { d.Lock(); }
        ~Guard() { d.Unlock(); }
    };
};

} // namespace tp
