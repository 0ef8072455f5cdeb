#include "engine/audio/WavFile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

using namespace tp;

namespace {

// A decaying tone, the two channels apart, so a swapped or dropped channel shows.
AudioClip Tone(int rate, int channels) {
    AudioClip clip{.name = "tone", .sampleRate = rate, .channels = channels};
    const int frames = rate / 5;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const float t = float(i) / float(rate);
            clip.samples.push_back(0.8f * std::exp(-6 * t) *
                                   std::sin(2 * std::numbers::pi_v<float> * float(440 + 220 * c) * t));
        }
    return clip;
}

TEST(WavFile, WritingAndReadingBackKeepsTheClip) {
    const auto path = (std::filesystem::temp_directory_path() / "tidepop_wav_test.wav").string();
    for (const AudioClip& clip : {Tone(22050, 1), Tone(48000, 2)}) {
        SCOPED_TRACE(clip.channels);
        ASSERT_TRUE(WriteWav(path, clip));
        auto back = ReadWav(path);
        std::remove(path.c_str());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->sampleRate, clip.sampleRate);
        EXPECT_EQ(back->channels, clip.channels);
        ASSERT_EQ(back->samples.size(), clip.samples.size());
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
            ASSERT_NEAR(back->samples[i], clip.samples[i], 1.0f / 32767) << i;
    }
    EXPECT_FALSE(WriteWav("/nonexistent-dir/x.wav", Tone(22050, 1)));
    EXPECT_FALSE(ReadWav("/nonexistent-dir/x.wav"));
}

} // namespace
