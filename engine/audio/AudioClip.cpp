#include "engine/audio/AudioClip.hpp"

#include <algorithm>

namespace tp {

const std::vector<float>& AudioClip::data() const {
    if (!make) return samples;
    if (!made) made = std::make_shared<const std::vector<float>>(make());
    return *made;
}

std::vector<float> AudioClip::RenderAll() const {
    if (!streamed()) return data();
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
