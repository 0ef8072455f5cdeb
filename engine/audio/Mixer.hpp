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
// Starts: a voice may start `delay` output frames into the next Mix, so that
// sounds started at different moments between two audio callbacks keep their
// own times instead of all starting on the callback's first sample, in phase.
// A clip started again at the same pitch less than one block (kBlockFrames) from
// another start of it (a crowd of pops in one frame) is voiced softer, the k-th
// at 1/k², and a millisecond later per step, so that sixteen at once sum to
// about twice one, not 16 times. Starts a frame or more apart are separate
// sounds and play at their own volume: a pop the frame after another is heard.
//
// Chains: Queue gives a voice the clip to play next; it begins on the output
// frame the current clip ends, under the same voice, so songs follow each
// other by the samples played, without a gap and without cutting one short.
//
// Headroom: voices add up and the sum goes through a look-ahead peak limiter
// that keeps the output inside ±kLimiterCeiling: it sees kLookAheadSeconds
// ahead (the output is that much late), lowers the gain smoothly over that
// time so a peak is never squared off, and recovers with a 40 ms time
// constant (within about 150 ms).
//
// Pause fades the whole output out over kPauseFadeSeconds before holding every
// voice, and resuming fades it back in from where it stood, so neither cuts a
// wave mid-cycle.
//
// Stop fades a voice out over one block (about 5 ms) so it does not click;
// IsPlaying is false at once. When every voice slot is busy, Play takes over
// the voice that has the least left to play (a looping voice last), which
// fades out the same way in a spare slot.
//
// The mixer is not thread-safe: AudioDevice locks around every call.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <cstdint>
#include <functional>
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
    /// How far the limiter looks ahead, and so how late the output is.
    static constexpr float kLookAheadSeconds = 0.003f;
    /// Starts of one clip closer than this many output frames are voiced as one crowd.
    static constexpr int kCrowdFrames = kBlockFrames;
    /// How long pausing and resuming take to fade the output out and in.
    static constexpr float kPauseFadeSeconds = 0.01f;

    /// `sampleRate` output frames per second; `maxVoices` slots.
    explicit Mixer(int sampleRate, int maxVoices = 64);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    /// Changes the output rate (a device may only learn its rate after opening).
    void SetSampleRate(int sampleRate);

    /// Starts `clip` from its beginning, `delay` output frames into the next Mix; volume is linear gain,
    /// pitch a rate (1 = as recorded). A looping voice starts over at its end until stopped.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                 bool loop = false, std::int64_t delay = 0);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetPitch(VoiceId voice, float pitch);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    /// Plays `next` on `voice` from the output frame its current clip ends (replacing any clip queued
    /// before). False when the voice is not playing: the caller starts `next` itself.
    bool Queue(VoiceId voice, std::shared_ptr<const AudioClip> next);
    /// The clip `voice` is playing now (a queued clip once it has begun), null when not playing.
    std::shared_ptr<const AudioClip> Clip(VoiceId voice) const;
    /// Seconds into the clip (at its own rate), or -1 when the voice is not playing.
    double Time(VoiceId voice) const;
    int PlayingCount() const;

    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// A paused mixer fades out, then outputs silence and holds every voice where it is.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    /// Output frames mixed so far (while paused, none are counted once the fade is over).
    std::int64_t mixedFrames() const { return mixed_; }

    /// Writes `frames` stereo frames (interleaved L R) into `out`, advancing playback.
    void Mix(float* out, int frames);
    /// Advances playback by `frames` output frames without producing sound.
    void Advance(std::int64_t frames);
    /// Only voices whose clip passes `heard` are mixed into the output; the others play on unheard, their
    /// timing untouched (one layer of a mix, measured in the same run of a game). Empty: every voice.
    void SetAudible(std::function<bool(const AudioClip&)> heard) { heard_ = std::move(heard); }
    /// Sounds started so far, and how many of them were voiced softer as part of a crowd (measurements).
    std::int64_t starts() const { return starts_; }
    std::int64_t crowdedStarts() const { return crowded_; }
    /// The limiter's gain on the last frame mixed (1: untouched).
    float limiterGain() const { return limiterGain_; }
    /// Output frames between a sample mixed and its output: the limiter's look-ahead.
    int latencyFrames() const { return lookAhead_; }

    /// The rate played for a requested pitch: clamped to [0, kMaxRate].
    static float EffectiveRate(float pitch);

  private:
    struct Voice;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Voice& FreeSlot();
    void MixVoice(Voice& v, float* out, int frames);
    void FillWindow(Voice& v, std::int64_t first, std::int64_t last);
    /// Puts `clip` on `v` from its first frame (opening its stream); false if the stream does not open.
    bool Load(Voice& v, std::shared_ptr<const AudioClip> clip);
    /// Moves `v` on to its queued clip, `over` source frames of the old clip past its end.
    bool TakeNext(Voice& v, double over);
    void Rewind(Voice& v);
    double Step(const Voice& v) const;
    void SizeLimiter();
    /// The limiter on one frame: in goes the frame now, out comes the frame of kLookAheadSeconds ago.
    void Limit(float& l, float& r);

    int sampleRate_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1.0f;
    float appliedMaster_ = 1.0f;
    int maxVoices_;
    std::int64_t mixed_ = 0; ///< output frames mixed so far
    float limiterGain_ = 1.0f;
    float limiterRelease_ = 0;
    // The limiter's state: the delayed frames, the gain each frame needs (a running minimum over the
    // look-ahead), the released gain and its running average over the look-ahead.
    int lookAhead_ = 1;
    std::vector<float> delayLine_;
    std::vector<float> need_;
    std::vector<std::int64_t> minQueue_; ///< frames whose need is a candidate minimum, oldest first
    std::size_t minHead_ = 0, minTail_ = 0;
    std::vector<float> released_;
    double releasedSum_ = 0;
    float release_ = 1.0f;
    std::int64_t limited_ = 0; ///< frames through the limiter
    bool paused_ = false;
    std::function<bool(const AudioClip&)> heard_;
    std::vector<float> unheard_; ///< where voices that are not heard are mixed
    std::int64_t starts_ = 0, crowded_ = 0;
    float pauseGain_ = 1.0f; ///< the output's gain for pausing: 1 playing, 0 paused and faded out
};

} // namespace tp
