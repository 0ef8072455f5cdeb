// What a mixer plays over a stretch of time, asked for as a device asks: the audio tests' way to listen.
#pragma once

#include "engine/audio/Mixer.hpp"

#include <vector>

namespace tp::test {

/// Everything the mixer outputs over `seconds`, stereo, in 10 ms calls at 48 kHz.
inline std::vector<float> MixerOutput(Mixer& m, double seconds) {
    std::vector<float> out, buf(2 * 480);
    for (int i = 0; i < int(seconds * 100); ++i) {
        m.Mix(buf.data(), 480);
        out.insert(out.end(), buf.begin(), buf.end());
    }
    return out;
}

} // namespace tp::test
