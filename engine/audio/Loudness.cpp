#include "engine/audio/Loudness.hpp"

#include <algorithm>
#include <cmath>

namespace tp {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages at any rate (the published 48 kHz filters, re-derived from their analogue
// prototypes).
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20),
           vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0;
    f.b1 = 2 * (k * k - vh) / a0;
    f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2 * (k * k - 1) / a0;
    f.a2 = (1 - k / q + k * k) / a0;
    return f;
}
Biquad LowCut(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(kPi * f0 / rate), a0 = 1 + k / q + k * k;
    Biquad f;
    f.b0 = 1, f.b1 = -2, f.b2 = 1;
    f.a1 = 2 * (k * k - 1) / a0;
    f.a2 = (1 - k / q + k * k) / a0;
    return f;
}
// A second-order high-pass (RBJ).
Biquad HighPass(int rate, double hz, double q) {
    double w = 2 * kPi * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
    f.b2 = (1 + c) / 2 / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

float Lufs(double meanSquare) {
    return meanSquare > 1e-12 ? float(-0.691 + 10 * std::log10(meanSquare)) : -120.0f;
}

} // namespace

Loudness::Measure Loudness::Of(const std::vector<float>& samples, int rate, int channels) {
    Measure m;
    if (rate <= 0 || channels <= 0) return m;
    const std::size_t frames = samples.size() / std::size_t(channels);
    for (float s : samples) m.peak = std::max(m.peak, std::fabs(s));
    // K-weighted power per frame (channels summed), with 400 ms of silence either side so that a short
    // sound fills whole windows.
    const std::size_t pad = std::size_t(rate) * 4 / 10;
    std::vector<double> power(frames + 2 * pad, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad a = Shelf(rate), b = LowCut(rate);
        for (std::size_t i = 0; i < power.size(); ++i) {
            double x = i >= pad && i - pad < frames
                           ? samples[(i - pad) * std::size_t(channels) + std::size_t(c)]
                           : 0;
            double z = b.Run(a.Run(x));
            power[i] += z * z;
        }
    }
    std::vector<double> sum(power.size() + 1, 0.0);
    for (std::size_t i = 0; i < power.size(); ++i) sum[i + 1] = sum[i] + power[i];
    auto windows = [&](double seconds) {
        std::vector<double> out;
        const auto len = std::size_t(seconds * rate), hop = std::size_t(rate) / 10;
        if (power.size() < len) return std::vector<double>{sum.back() / double(len)};
        for (std::size_t at = 0; at + len <= power.size(); at += hop)
            out.push_back((sum[at + len] - sum[at]) / double(len));
        return out;
    };
    std::vector<double> momentary = windows(0.4), shortTerm = windows(3.0);
    for (double ms : momentary) m.momentaryMax = std::max(m.momentaryMax, Lufs(ms));
    std::vector<float> heard;
    for (double ms : shortTerm) {
        m.shortTermMax = std::max(m.shortTermMax, Lufs(ms));
        if (Lufs(ms) > -70) heard.push_back(Lufs(ms));
    }
    if (!heard.empty()) {
        std::nth_element(heard.begin(), heard.begin() + std::ptrdiff_t(heard.size() / 2), heard.end());
        m.shortTermMedian = heard[heard.size() / 2];
    }
    // Integrated: the 400 ms blocks above the absolute gate, then those within 10 LU of their mean.
    double total = 0;
    int n = 0;
    for (double ms : momentary)
        if (Lufs(ms) > -70) total += ms, ++n;
    if (n > 0) {
        float gate = Lufs(total / n) - 10;
        double kept = 0;
        int k = 0;
        for (double ms : momentary)
            if (Lufs(ms) > -70 && Lufs(ms) > gate) kept += ms, ++k;
        m.integrated = k > 0 ? Lufs(kept / k) : -120.0f;
    }
    return m;
}

std::vector<float> Loudness::PhoneSpeaker(const std::vector<float>& samples, int rate, int channels) {
    std::vector<float> out(samples.size());
    if (rate <= 0 || channels <= 0) return out;
    for (int c = 0; c < channels; ++c) {
        // Butterworth: two second-order sections with Q 1/(2 cos(pi/8)) and 1/(2 cos(3 pi/8)).
        Biquad a = HighPass(rate, 400, 0.5411961), b = HighPass(rate, 400, 1.3065630);
        for (std::size_t i = std::size_t(c); i < samples.size(); i += std::size_t(channels))
            out[i] = float(b.Run(a.Run(samples[i])));
    }
    return out;
}

std::vector<float> Loudness::Doubled(const std::vector<float>& mono) {
    std::vector<float> out(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) out[2 * i] = out[2 * i + 1] = mono[i];
    return out;
}

} // namespace tp
