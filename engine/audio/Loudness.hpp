// Loudness: how loud a sound is to a listener, by ITU-R BS.1770 (LUFS), and
// how much of it a phone's small speaker can play.
//
// The signal is K-weighted (a high shelf for the head's effect and a gentle
// high-pass), then its mean square is taken over windows: 400 ms for
// momentary loudness, 3 s for short-term. Channels add their powers (left and
// right weigh 1). A −20 dBFS 997 Hz sine on one channel reads −23 LUFS.
//
//     Loudness::Measure m = Loudness::Of(samples, 48000, 2);
//     m.momentaryMax;    // LUFS: the loudest 400 ms, how loud a short effect is
//     m.shortTermMedian; // LUFS: the music's usual level
//     float lost = Loudness::Of(samples, rate, 2).momentaryMax
//                - Loudness::Of(Loudness::PhoneSpeaker(samples, rate, 2), rate, 2).momentaryMax;
//
// Windows step by 100 ms; a sound shorter than a window is measured with
// silence around it, as a listener hears a short blip. Silence reads −120.
#pragma once

#include <vector>

namespace tp {

struct Loudness {
    struct Measure {
        float momentaryMax = -120;    ///< LUFS, loudest 400 ms window
        float shortTermMax = -120;    ///< LUFS, loudest 3 s window
        float shortTermMedian = -120; ///< LUFS, median of the 3 s windows that are not silent
        float integrated = -120;      ///< LUFS, gated at −70 LUFS and 10 LU under the mean
        float peak = 0;               ///< largest sample magnitude
    };
    /// Interleaved samples of `channels` channels at `sampleRate` frames per second.
    static Measure Of(const std::vector<float>& samples, int sampleRate, int channels);

    /// The sound through a model of a phone's speaker: a 4th-order Butterworth high-pass at 400 Hz.
    static std::vector<float> PhoneSpeaker(const std::vector<float>& samples, int sampleRate, int channels);

    /// A mono clip as the mixer plays it: the same samples on both channels.
    static std::vector<float> Doubled(const std::vector<float>& mono);
};

} // namespace tp
