#include "engine/audio/SilentAudioDevice.hpp"

#include <cmath>

namespace tp {

void SilentAudioDevice::Advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    double frames = seconds * sampleRate() + carry_;
    double whole = std::floor(frames);
    carry_ = frames - whole;
    if (!sink_) {
        mixer_.Advance(std::int64_t(whole));
        return;
    }
    buffer_.resize(std::size_t(whole) * Mixer::kChannels);
    mixer_.Mix(buffer_.data(), int(whole));
    sink_(buffer_.data(), int(whole));
}

void SilentAudioDevice::Render(Sink sink, std::function<bool(const AudioClip&)> heard) {
    sink_ = std::move(sink);
    mixer_.SetAudible(std::move(heard));
}

} // namespace tp
