// AudioClip: a sound the mixer can play.
//
// A clip is either held in memory (interleaved float samples, -1 to 1) or
// streamed: a long piece such as a song is rendered in small chunks while it
// plays, so it costs neither start-up time nor megabytes of memory. Both kinds
// know their exact length up front:
//
//     AudioClip blip{.name = "blip", .sampleRate = 44100, .channels = 1, .samples = s};
//     float seconds = blip.length();
//     AudioClip song{.name = "song1", .sampleRate = 44100, .channels = 2,
//                    .stream = open, .streamFrames = frames};
//
// A stream renders from its start, in order; each voice that plays a streamed
// clip opens a stream of its own.
//
// An in-memory clip may also be made on first use: `make` renders its samples
// the first time they are asked for (data(), frames(), the mixer's first play
// of it), so a scene that holds many sounds costs nothing for those it never
// plays. It is made once, on the main thread:
//
//     AudioClip chime{.name = "chime", .sampleRate = 44100, .channels = 1, .make = render};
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
    /// Goes back to the start (a looping voice); must not allocate.
    virtual void Rewind() = 0;
};

struct AudioClip {
    using StreamFactory = std::function<std::unique_ptr<ClipStream>()>;
    using Maker = std::function<std::vector<float>()>;

    std::string name{};
    int sampleRate = 44100;        ///< frames per second
    int channels = 1;              ///< 1 (mono) or 2 (stereo, left first)
    std::vector<float> samples{};  ///< interleaved; empty for a streamed clip or one made on first use
    StreamFactory stream{};        ///< set for a streamed clip: opens a renderer at its start
    std::int64_t streamFrames = 0; ///< a streamed clip's length in frames
    Maker make{};                  ///< set for a clip made on first use: renders its samples (interleaved)
    /// What `make` rendered, once data() has asked for it.
    mutable std::shared_ptr<const std::vector<float>> made{};

    bool streamed() const { return bool(stream); }
    /// An in-memory clip's samples: `samples`, or those `make` renders (on the first call).
    const std::vector<float>& data() const;
    std::int64_t frames() const {
        if (streamed()) return streamFrames;
        return channels > 0 ? std::int64_t(data().size()) / channels : 0;
    }
    /// Seconds at pitch 1.
    float length() const { return sampleRate > 0 ? float(double(frames()) / sampleRate) : 0.0f; }
    /// A fresh stream from the start (null for an in-memory clip).
    std::unique_ptr<ClipStream> OpenStream() const { return stream ? stream() : nullptr; }
    /// Every sample, rendering a streamed clip in full (for tools and tests).
    std::vector<float> RenderAll() const;
};

} // namespace tp
