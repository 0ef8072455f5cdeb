#include "game/assets/Synth.hpp"

#include "engine/audio/Loudness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tp {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Noise bursts end with a 5 ms fade; tones with a 30 ms release, and so does a whole sound: long enough
// to be heard as a note dying away rather than stopping.
constexpr float kEndFade = 0.005f;
constexpr float kRelease = 0.03f;

// floor without a library call (the baseline x86-64 target has no rounding instruction).
inline double Floor(double x) {
    auto k = double(std::int64_t(x));
    return x < k ? k - 1.0 : k;
}

// polyBLEP correction for a discontinuity at phase 0 (t in cycles, dt = cycles per sample).
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Osc(Synth::Wave w, float ph, float dt) {
    switch (w) {
    case Synth::Wave::Sine:
        return Synth::Sin(ph);
    case Synth::Wave::Triangle:
        return 1.0f - 4.0f * std::fabs(ph - 0.5f);
    case Synth::Wave::Saw:
        return 2.0f * ph - 1.0f - Blep(ph, dt);
    case Synth::Wave::Square: {
        float half = std::fmod(ph + 0.5f, 1.0f);
        return (ph < 0.5f ? 1.0f : -1.0f) + Blep(ph, dt) - Blep(half, dt);
    }
    }
    return 0.0f;
}

float Envelope(float t, float attack, float decay, float length) {
    if (t < 0 || t >= length) return 0.0f;
    float e = t < attack ? t / attack : std::exp(-(t - attack) / std::max(decay, 1e-4f));
    float left = length - t;
    if (left < kEndFade) e *= left / kEndFade;
    return e;
}

// RBJ cookbook biquad, direct form I.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void Set(Synth::Filter f, float hz, float q) {
        float w = 2 * kPi * std::clamp(hz, 10.0f, 0.45f * Synth::kRate) / Synth::kRate;
        float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        switch (f) {
        case Synth::Filter::Lowpass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            break;
        case Synth::Filter::Highpass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            break;
        case Synth::Filter::Bandpass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            break;
        case Synth::Filter::None:
            b0 = a0, b1 = 0, b2 = 0;
            break;
        }
        a1 = -2 * cw, a2 = 1 - alpha;
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    float operator()(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

float GlideHz(float hz, float hzEnd, float glide, float t) {
    if (hzEnd <= 0) return hz;
    float k = std::min(t / std::max(glide, 1e-4f), 1.0f);
    return hz * std::pow(hzEnd / hz, k);
}

} // namespace

float Synth::kSine[Synth::kSineSize + 1];

const bool Synth::kSineFilled = [] {
    for (int i = 0; i <= kSineSize; ++i) kSine[i] = float(std::sin(2.0 * std::numbers::pi * i / kSineSize));
    return true;
}();

float Synth::NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

Synth::Synth(float seconds) : s_(std::size_t(std::max(seconds, 0.0f) * kRate)) {}

void Synth::Add(const Tone& t) {
    // Envelope, glide and FM depth run as per-sample products; the tone ends once inaudible.
    const auto first = std::size_t(std::max(t.at, 0.0f) * kRate);
    const auto n = std::min(std::size_t(t.length * kRate), s_.size() - std::min(first, s_.size()));
    const auto attackN = std::max<std::size_t>(std::size_t(t.attack * kRate), 1);
    const auto fadeN = std::size_t(kRelease * kRate);
    const float decayMul = std::exp(-1.0f / (std::max(t.decay, 1e-4f) * kRate));
    const auto glideN = std::size_t((t.glide > 0 ? t.glide : t.length) * kRate);
    const float glideMul =
        t.hzEnd > 0 ? std::pow(t.hzEnd / t.hz, 1.0f / float(std::max<std::size_t>(glideN, 1))) : 1;
    const float fmMul = std::exp(-1.0f / (std::max(t.fmDecay, 1e-4f) * kRate));
    float hz = t.hz, decay = 1, fm = t.fmIndex;
    double ph = 0, mph = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float env = i < attackN ? float(i) / float(attackN) : (decay *= decayMul);
        if (i >= attackN && env < 1e-4f) break; // -80 dB
        if (n - i < fadeN) env *= float(n - i) / float(fadeN);
        float f = hz;
        if (t.vibratoDepth > 0) f *= 1.0f + t.vibratoDepth * Sin(t.vibratoHz * float(i) / kRate);
        const float dt = f / kRate;
        float x;
        if (t.fmRatio > 0) {
            x = Sin(ph + fm * Sin(mph) / (2 * kPi));
            mph += double(dt * t.fmRatio);
            fm *= fmMul;
        } else {
            x = Osc(t.wave, float(ph - Floor(ph)), dt);
        }
        s_[first + i] += t.gain * env * x;
        ph += dt;
        if (i < glideN) hz *= glideMul;
    }
}

void Synth::Add(const Noise& nz) {
    auto first = std::size_t(std::max(nz.at, 0.0f) * kRate);
    auto n = std::size_t(nz.length * kRate);
    std::uint32_t state = 0x9e3779b9u * (nz.seed | 1u);
    Biquad bq;
    bq.Set(nz.filter, nz.hz, nz.q);
    for (std::size_t i = 0; i < n && first + i < s_.size(); ++i) {
        float time = float(i) / kRate;
        if (nz.hzEnd > 0 && i % 16 == 0) bq.Set(nz.filter, GlideHz(nz.hz, nz.hzEnd, nz.length, time), nz.q);
        state ^= state << 13, state ^= state >> 17, state ^= state << 5; // xorshift32
        float white = float(state) / 2147483648.0f - 1.0f;
        float x = nz.filter == Filter::None ? white : bq(white);
        s_[first + i] += nz.gain * Envelope(time, nz.attack, nz.decay, nz.length) * x;
    }
}

void Synth::Apply(Filter filter, float hz, float q) {
    Biquad bq;
    bq.Set(filter, hz, q);
    for (float& x : s_) x = bq(x);
}

void Synth::Echo(float delay, float feedback, float mix) {
    auto d = std::size_t(delay * kRate);
    if (d == 0 || d >= s_.size()) return;
    std::vector<float> wet(s_.size(), 0.0f);
    for (std::size_t i = d; i < s_.size(); ++i) wet[i] = s_[i - d] + feedback * wet[i - d];
    for (std::size_t i = 0; i < s_.size(); ++i) s_[i] += mix * wet[i];
}

void Synth::Reverb(float mix, float roomSeconds) {
    // Mutually prime delays (in samples at 44.1 kHz) keep the tail smooth.
    constexpr std::array<int, 4> kComb = {1557, 1617, 1491, 1422};
    constexpr std::array<int, 2> kAllpass = {225, 556};
    std::vector<float> wet(s_.size(), 0.0f);
    for (int len : kComb) {
        float g = std::pow(0.001f, float(len) / kRate / roomSeconds); // -60 dB after roomSeconds
        std::vector<float> buf(std::size_t(len), 0.0f);
        float damp = 0;
        for (std::size_t i = 0, j = 0; i < s_.size(); ++i, j = j + 1 == buf.size() ? 0 : j + 1) {
            float out = buf[j];
            damp = out * 0.6f + damp * 0.4f;
            buf[j] = s_[i] + damp * g;
            wet[i] += out * 0.25f;
        }
    }
    for (int len : kAllpass) {
        std::vector<float> buf(std::size_t(len), 0.0f);
        for (std::size_t i = 0, j = 0; i < wet.size(); ++i, j = j + 1 == buf.size() ? 0 : j + 1) {
            float b = buf[j];
            float in = wet[i];
            buf[j] = in + b * 0.5f;
            wet[i] = b - in * 0.5f;
        }
    }
    for (std::size_t i = 0; i < s_.size(); ++i) s_[i] += mix * wet[i];
}

AudioClip Synth::Finish(std::string name, float lufs) {
    // The last 30 ms fade out, so an effect's tail never ends on a step.
    auto fade = std::min(s_.size(), std::size_t(kRelease * kRate));
    for (std::size_t i = 0; i < fade; ++i) {
        float k = float(i) / float(fade);
        s_[s_.size() - 1 - i] *= k * k;
    }
    Loudness::Measure m = Loudness::Of(Loudness::Doubled(s_), kRate, 2);
    if (m.peak > 0) {
        float gain = std::pow(10.0f, (lufs - m.momentaryMax) / 20);
        gain = std::min(gain, kMaxPeak / m.peak);
        for (float& x : s_) x *= gain;
    }
    return AudioClip{.name = std::move(name), .sampleRate = kRate, .channels = 1, .samples = std::move(s_)};
}

} // namespace tp
