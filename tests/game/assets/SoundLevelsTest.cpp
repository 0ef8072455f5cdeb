// How the game's sounds measure as a listener hears them: loudness for their role, the balance with the
// music through the real mixer, what a phone speaker keeps, and how the limiter treats a crowd of bursts.
#include "engine/audio/Loudness.hpp"
#include "engine/audio/Mixer.hpp"
#include "game/assets/Audio.hpp"
#include "game/assets/Sounds.hpp"
#include "game/assets/Synth.hpp"
#include "game/scenes/SceneMusic.hpp"
#include "tests/audio/MixerOutput.hpp"
#include "tools/GameSound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tp;

namespace {

constexpr int kOut = 48000;

TEST(SoundLevels, EveryEffectIsMasteredForItsRoleAndCarriesOnAPhoneSpeaker) {
    for (const auto& name : Sounds::Names()) {
        SCOPED_TRACE(name);
        auto clip = Audio::Clip(name);
        ASSERT_TRUE(clip);
        auto heard = Loudness::Doubled(clip->data());
        auto m = Loudness::Of(heard, clip->sampleRate, 2);
        EXPECT_NEAR(m.momentaryMax, Sounds::Target(name), 0.5f);
        EXPECT_LE(m.peak, Synth::kMaxPeak + 1e-4f);
        auto phone = Loudness::Of(Loudness::PhoneSpeaker(heard, clip->sampleRate, 2), clip->sampleRate, 2);
        EXPECT_LT(m.momentaryMax - phone.momentaryMax, 4.0f) << "lost on a phone speaker";
    }
}

TEST(SoundLevels, SongsSitUnderThePlayAndCarryOnAPhoneSpeakerAndFollowOnWithoutAGap) {
    for (const char* name : {"song1", "song2", "song3", "song4"}) {
        SCOPED_TRACE(name);
        auto clip = Audio::Clip(name);
        std::vector<float> s = clip->RenderAll();
        for (float& x : s) x *= kMusicVolume;
        auto m = Loudness::Of(s, clip->sampleRate, 2);
        float under = Sounds::kGameplayAsPlayed - m.shortTermMedian;
        EXPECT_GE(under, 8.0f) << "under the gameplay sounds as a game plays them";
        EXPECT_LE(under, 12.0f) << "under the gameplay sounds as a game plays them";
        EXPECT_GE(Sounds::kInterface - m.shortTermMedian, 6.0f) << "a click is clearly heard over the music";
        auto phone = Loudness::Of(Loudness::PhoneSpeaker(s, clip->sampleRate, 2), clip->sampleRate, 2);
        EXPECT_LT(m.shortTermMedian - phone.shortTermMedian, 4.0f) << "lost on a phone speaker";
        // The end: the last note has died away, with no more than a breath of silence after it.
        float quiet = m.peak * std::pow(10.0f, -60.0f / 20);
        std::size_t last = s.size();
        while (last > 0 && std::fabs(s[last - 1]) < quiet) --last;
        double silence = double(s.size() - last) / 2 / clip->sampleRate;
        EXPECT_LT(silence, 0.4);
        float tail = 0;
        for (std::size_t i = s.size() - std::size_t(clip->sampleRate / 10) * 2; i < s.size(); ++i)
            tail = std::max(tail, std::fabs(s[i]));
        EXPECT_LT(tail, m.peak * std::pow(10.0f, -50.0f / 20)) << "cut off, not ended";
    }
}

TEST(SoundLevels, EachGameplaySoundOnItsOwnStandsOverTheMusicThroughTheMixer) {
    // The music as it plays, and each effect on its own over the same mixer's path: a lone burst is heard
    // over the music too, if less far over it than the bursts and bounces of play together.
    Mixer music(kOut);
    music.Play(Audio::Clip("song1"), kMusicVolume);
    music.Advance(kOut * 20); // into the song
    float musicLufs = Loudness::Of(test::MixerOutput(music, 12), kOut, 2).shortTermMedian;
    for (const char* name : {"pop", "bounce", "ice", "chain", "click"}) {
        SCOPED_TRACE(name);
        Mixer m(kOut);
        m.Play(Audio::Clip(name));
        float lufs = Loudness::Of(test::MixerOutput(m, 1), kOut, 2).momentaryMax;
        float over = lufs - musicLufs;
        EXPECT_GE(over, std::string(name) == "click" ? 6.0f : 4.0f);
        EXPECT_LE(over, 12.0f);
    }
}

TEST(SoundLevels, InAWholeGameTheMusicSitsEightToTwelveDecibelsUnderTheGameplaySounds) {
    // The autoplayer's game of seed 2 (about four minutes), its effects and its songs rendered apart
    // through the real mixer as they were played.
    std::vector<float> fx, songs;
    ASSERT_TRUE(GameSound::Render(2, GameSound::Effect, fx).finished);
    ASSERT_TRUE(GameSound::Render(2, GameSound::Song, songs).finished);
    ASSERT_EQ(fx.size(), songs.size()) << "the same game both times";
    float play = Loudness::Of(fx, GameSound::kRate, 2).shortTermMedian;
    float music = Loudness::Of(songs, GameSound::kRate, 2).shortTermMedian;
    EXPECT_NEAR(play, Sounds::kGameplayAsPlayed, 1.5f) << "the figure the songs are levelled against";
    EXPECT_GE(play - music, 8.0f);
    EXPECT_LE(play - music, 12.0f);
}

// The least limiter gain over `seconds` after `bursts` pops started in one frame over the music.
float LeastGainAfterBursts(int bursts, double seconds = 0.5) {
    Mixer m(kOut);
    m.Play(Audio::Clip("song1"), kMusicVolume);
    m.Advance(kOut * 20);
    test::MixerOutput(m, 0.5);
    for (int i = 0; i < bursts; ++i) m.Play(Audio::Clip("pop"), 1.0f, 1.0f, false, 130); // one frame's time
    std::vector<float> buf(2 * 48);
    float least = 1;
    for (int i = 0; i < int(seconds * 1000); ++i) {
        m.Mix(buf.data(), 48);
        least = std::min(least, m.limiterGain());
    }
    return least;
}

TEST(SoundLevels, ACrowdOfBurstsBarelyTouchesTheMusic) {
    EXPECT_EQ(LeastGainAfterBursts(1), 1.0f);
    EXPECT_EQ(LeastGainAfterBursts(2), 1.0f) << "two bursts leave the music alone";
    float sixteen = LeastGainAfterBursts(16);
    EXPECT_GT(20 * std::log10(sixteen), -3.0f)
        << "sixteen pull the music down by " << -20 * std::log10(sixteen) << " dB";
}

} // namespace
