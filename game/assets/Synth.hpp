// Synth: a small mono synthesiser for the game's sound effects.
//
// A sound is a short recipe: tones (oscillator, pitch glide, envelope,
// optional FM for bells and metal) and filtered noise bursts laid on a
// timeline, then a few whole-sound effects, then a level:
//
//     Synth s(0.3f);                                          // 0.3 s long
//     s.Add(Synth::Tone{.hz = 400, .hzEnd = 1100, .decay = 0.04f});
//     s.Add(Synth::Noise{.length = 0.02f, .filter = Synth::Filter::Bandpass, .hz = 2500});
//     s.Reverb(0.2f);
//     AudioClip clip = s.Finish("pop", -19);                 // mastered to -19 LUFS
//
// Times are seconds, frequencies Hz, gains linear. Envelopes rise linearly over
// `attack`, then fall exponentially with time constant `decay`, and end with a
// 30 ms release at `length`, so a note dies away instead of stopping. Square and saw are band-limited
// (polyBLEP), so no recipe aliases.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tp {

class Synth {
  public:
    static constexpr int kRate = 44100; ///< frames per second of every effect

    enum class Wave { Sine, Triangle, Square, Saw };
    enum class Filter { None, Lowpass, Highpass, Bandpass };

    struct Tone {
        float at = 0;        ///< start, s
        float length = 0.3f; ///< s, including the decay
        float hz = 440;      ///< start frequency
        float hzEnd = 0;     ///< glides exponentially to this by `length` (0: no glide)
        float glide = 0;     ///< glide time, s (0: the whole length)
        Wave wave = Wave::Sine;
        float attack = 0.003f; ///< s
        float decay = 0.1f;    ///< exponential time constant, s
        float gain = 1;
        float fmRatio = 0;     ///< modulator frequency / carrier frequency (0: no FM)
        float fmIndex = 0;     ///< modulation index at the start
        float fmDecay = 0.05f; ///< time constant of the index, s
        float vibratoHz = 0;
        float vibratoDepth = 0; ///< fraction of the frequency
    };

    struct Noise {
        float at = 0;
        float length = 0.1f;
        float attack = 0.001f;
        float decay = 0.03f;
        float gain = 1;
        Filter filter = Filter::None;
        float hz = 1000;   ///< filter frequency at the start
        float hzEnd = 0;   ///< sweeps to this (0: fixed)
        float q = 0.707f;  ///< filter resonance
        unsigned seed = 1; ///< noise seed, so each recipe sounds the same every run
    };

    /// An empty sound of `seconds`.
    explicit Synth(float seconds);

    void Add(const Tone& tone);
    void Add(const Noise& noise);
    /// Several tones at once: a chord or a struck bell's partials.
    void Add(std::initializer_list<Tone> tones) {
        for (const Tone& t : tones) Add(t);
    }

    /// Filters the whole sound (RBJ biquad).
    void Apply(Filter filter, float hz, float q = 0.707f);
    /// A feedback echo: `delay` s, each repeat `feedback` as loud, mixed in at `mix`.
    void Echo(float delay, float feedback, float mix);
    /// A small room (Schroeder: 4 combs, 2 all-passes) mixed in at `mix`.
    void Reverb(float mix, float roomSeconds = 0.9f);

    /// Scales to a loudness of `lufs` (its loudest 400 ms, played on both channels, engine/audio/Loudness),
    /// but to no more than a peak of kMaxPeak, and returns the clip.
    AudioClip Finish(std::string name, float lufs);
    static constexpr float kMaxPeak = 0.9f;

    /// Equal-tempered frequency of a MIDI note (69 = A4 = 440 Hz).
    static float NoteHz(float midi);
    /// sin(2π·phase) from a table, for phase in cycles (any value).
    static float Sin(double phase) {
        auto k = double(std::int64_t(phase)); // floor without a library call
        if (phase < k) k -= 1.0;
        auto x = float(phase - k) * kSineSize;
        int i = std::min(int(x), kSineSize - 1);
        float f = x - float(i);
        return kSine[i] + f * (kSine[i + 1] - kSine[i]);
    }

  private:
    static constexpr int kSineSize = 4096;
    static float kSine[kSineSize + 1]; ///< one cycle, filled when the program starts
    static const bool kSineFilled;
    std::vector<float> s_;
};

} // namespace tp
