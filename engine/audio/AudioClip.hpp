// AudioClip: a sound the mixer can play.
//
// A clip is either held in memory (interleaved float samples, -1 to 1) or
// streamed: a long piece such as a song is rendered in small chunks while it
// plays, so it costs neither start-up time nor megabytes of memory. Both kinds
// know their exact length up front:
//
//     auto blip = std::make_shared<AudioClip>(samples, 44100, 1, "blip");
//     float seconds = blip->length();
//     auto song = std::make_shared<AudioClip>(AudioClip::Streamed(open, frames, 44100, 2, "song1"));
//
// A stream renders from its start, in order; each voice that plays a streamed
// clip opens a stream of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tp {

/// Renders a streamed clip, from its start, in order.
class ClipStream {
  public:
    virtual ~ClipStream() = default;
    /// Writes the next `frames` frames (interleaved) into `out`.
    virtual void Render(float* out, int frames) = 0;
};

class AudioClip {
  public:
    using StreamFactory = std::function<std::unique_ptr<ClipStream>()>;

    AudioClip() = default;
    /// `samples` interleaved by `channels` (1 or 2), at `sampleRate` frames per second.
    AudioClip(std::vector<float> samples, int sampleRate, int channels, std::string name = {});
    /// A clip of `frames` frames rendered on demand by streams from `open`.
    static AudioClip Streamed(StreamFactory open, std::int64_t frames, int sampleRate, int channels,
                              std::string name = {});

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; } ///< frames per second
    int channels() const { return channels_; }     ///< 1 (mono) or 2 (stereo, left first)
    std::int64_t frames() const { return frames_; }
    /// Seconds at pitch 1.
    float length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.0f; }
    bool streamed() const { return bool(open_); }
    /// Interleaved samples of an in-memory clip; empty for a streamed one.
    const std::vector<float>& samples() const { return samples_; }
    /// A fresh stream from the start (streamed clips only; null otherwise).
    std::unique_ptr<ClipStream> OpenStream() const { return open_ ? open_() : nullptr; }
    /// Every sample, rendering a streamed clip in full (for tools and tests).
    std::vector<float> RenderAll() const;

  private:
    std::string name_;
    std::vector<float> samples_;
    StreamFactory open_;
    std::int64_t frames_ = 0;
    int sampleRate_ = 0;
    int channels_ = 1;
};

} // namespace tp
