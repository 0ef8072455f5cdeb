#include "engine/audio/AudioClip.hpp"

#include <algorithm>

namespace tp {

AudioClip::AudioClip(std::vector<float> samples, int sampleRate, int channels, std::string name)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate),
      channels_(std::clamp(channels, 1, 2)) {
    frames_ = std::int64_t(samples_.size()) / channels_;
    samples_.resize(std::size_t(frames_ * channels_));
}

AudioClip AudioClip::Streamed(StreamFactory open, std::int64_t frames, int sampleRate, int channels,
                              std::string name) {
    AudioClip c;
    c.name_ = std::move(name);
    c.open_ = std::move(open);
    c.frames_ = std::max<std::int64_t>(frames, 0);
    c.sampleRate_ = sampleRate;
    c.channels_ = std::clamp(channels, 1, 2);
    return c;
}

std::vector<float> AudioClip::RenderAll() const {
    if (!streamed()) return samples_;
    std::vector<float> out(std::size_t(frames_ * channels_));
    auto stream = OpenStream();
    constexpr int kChunk = 4096;
    for (std::int64_t f = 0; f < frames_; f += kChunk) {
        int n = int(std::min<std::int64_t>(kChunk, frames_ - f));
        stream->Render(out.data() + f * channels_, n);
    }
    return out;
}

} // namespace tp
