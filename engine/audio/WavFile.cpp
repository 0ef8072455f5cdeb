#include "engine/audio/WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tp {

namespace {
void Put16(std::string& s, std::uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, std::uint16_t(v & 0xffff));
    Put16(s, std::uint16_t(v >> 16));
}
std::uint32_t Get(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(s[at + std::size_t(i)]);
    return v;
}
} // namespace

bool WriteWav(const std::string& path, const AudioClip& clip) {
    std::vector<float> samples = clip.RenderAll();
    const auto ch = std::uint16_t(clip.channels);
    const auto rate = std::uint32_t(clip.sampleRate);
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, ch);
    Put32(out, rate);
    Put32(out, rate * ch * 2);
    Put16(out, std::uint16_t(ch * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (float x : samples) {
        long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        Put16(out, std::uint16_t(std::int16_t(v)));
    }
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f);
}

std::optional<AudioClip> ReadWav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return std::nullopt;
    int channels = 0, rate = 0, bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= s.size();) {
        std::string id = s.substr(at, 4);
        std::size_t size = Get(s, at + 4, 4), body = at + 8;
        if (size > s.size() - body) return std::nullopt;
        if (id == "fmt " && size >= 16) {
            format = int(Get(s, body, 2));
            channels = int(Get(s, body + 2, 2));
            rate = int(Get(s, body + 4, 4));
            bits = int(Get(s, body + 14, 2));
        } else if (id == "data") {
            if (format != 1 || bits != 16 || channels < 1 || channels > 2 || rate <= 0) return std::nullopt;
            std::vector<float> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = float(std::int16_t(Get(s, body + 2 * i, 2))) / 32767.0f;
            return AudioClip{.sampleRate = rate, .channels = channels, .samples = std::move(samples)};
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace tp
