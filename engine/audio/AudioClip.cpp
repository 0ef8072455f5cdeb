#include "engine/audio/AudioClip.hpp"

#include <algorithm>

namespace tp {

std::vector<float> AudioClip::RenderAll() const {
    if (!streamed()) return samples;
    std::vector<float> out(std::size_t(frames() * channels));
    auto s = OpenStream();
    constexpr int kChunk = 4096;
    for (std::int64_t f = 0; f < frames(); f += kChunk) {
        int n = int(std::min<std::int64_t>(kChunk, frames() - f));
        s->Render(out.data() + f * channels, n);
    }
    return out;
}

} // namespace tp
