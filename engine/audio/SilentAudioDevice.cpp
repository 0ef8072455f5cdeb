#include "engine/audio/SilentAudioDevice.hpp"

#include <cmath>

namespace tp {

void SilentAudioDevice::Advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    double frames = seconds * sampleRate() + carry_;
    double whole = std::floor(frames);
    carry_ = frames - whole;
    mixer_.Advance(std::int64_t(whole));
}

} // namespace tp
