// Mixer: many voices summed into one float stereo stream.
//
// Each voice plays one clip from its start with its own pitch (playback rate:
// 2 is an octave up and lasts half as long) and volume. The mixer resamples
// every clip to the output rate with 4-point Hermite interpolation, so clips of
// any rate and any pitch mix together.
//
//     Mixer mixer(48000);
//     VoiceId v = mixer.Play(clip, 0.8f);    // volume 0.8, pitch 1
//     mixer.SetPitch(v, 1.05f);
//     mixer.Mix(buffer, 512);                // 512 stereo frames, interleaved L R
//     if (!mixer.IsPlaying(v)) ...           // ended after length / pitch seconds
//
// Pitch has no upper limit for callers, but the rate actually played is capped
// at kMaxRate (two octaves up): far above that a short blip turns into an
// aliased click, and the game raises a ball's pitch on every bounce without end.
// Length and IsPlaying follow the capped rate.
//
// Headroom: voices add up unscaled and the sum goes through a peak limiter
// (instant attack, 150 ms release) that keeps the output inside
// ±kLimiterCeiling, so a crowd of pops never clips.
//
// Stop fades a voice out over one block (about 5 ms) so it does not click;
// IsPlaying is false at once. When every voice slot is busy, Play takes over
// the voice that has the least left to play (a looping voice last).
//
// The mixer is not thread-safe: AudioDevice locks around every call.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace tp {

/// Identifies one playing of a clip; 0 (kNoVoice) is never a voice.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class Mixer {
  public:
    static constexpr int kChannels = 2;
    /// Highest playback rate actually used (pitch 4 = two octaves up).
    static constexpr float kMaxRate = 4.0f;
    /// Output peaks stay at or below this (about -1 dBFS).
    static constexpr float kLimiterCeiling = 0.89f;
    /// Output frames per processing block; also the length of ramps and stop fades.
    static constexpr int kBlockFrames = 256;

    /// `sampleRate` output frames per second; `maxVoices` slots.
    explicit Mixer(int sampleRate, int maxVoices = 64);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    /// Changes the output rate (a device may only learn its rate after opening).
    void SetSampleRate(int sampleRate);

    /// Starts `clip` from its beginning; volume is linear gain, pitch a rate (1 = as recorded).
    /// A looping voice starts over at its end until stopped.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                 bool loop = false);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetPitch(VoiceId voice, float pitch);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    /// Seconds into the clip (at its own rate), or -1 when the voice is not playing.
    double Time(VoiceId voice) const;
    int PlayingCount() const;

    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// A paused mixer outputs silence and holds every voice where it is.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    /// Writes `frames` stereo frames (interleaved L R) into `out`, advancing playback.
    void Mix(float* out, int frames);
    /// Advances playback by `frames` output frames without producing sound.
    void Advance(std::int64_t frames);

    /// The rate played for a requested pitch: clamped to [0, kMaxRate].
    static float EffectiveRate(float pitch);

  private:
    struct Voice;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Voice& FreeSlot();
    void MixVoice(Voice& v, float* out, int frames);
    void FillWindow(Voice& v, std::int64_t first, std::int64_t last);
    void Rewind(Voice& v);
    double Step(const Voice& v) const;

    int sampleRate_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
    float appliedMaster_ = 1.0f;
    float limiterGain_ = 1.0f;
    float limiterRelease_;
    bool paused_ = false;
};

} // namespace tp
