#include "engine/audio/Mixer.hpp"
#include "engine/audio/SilentAudioDevice.hpp"
#include "tests/audio/MixerOutput.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_timer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

namespace tp {
namespace {

constexpr int kOut = 48000;

std::shared_ptr<const AudioClip> Sine(float hz, float seconds, int rate = 44100, float amp = 0.5f) {
    std::vector<float> s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amp * std::sin(2 * std::numbers::pi_v<float> * hz * float(i) / float(rate));
    return std::make_shared<AudioClip>(
        AudioClip{.name = "sine", .sampleRate = rate, .samples = std::move(s)});
}

// Renders, 1 ms at a time, until the voice ends (or `maxSeconds`), returning the left channel.
constexpr int kChunk = kOut / 1000;
std::vector<float> RenderVoice(Mixer& m, VoiceId v, double maxSeconds) {
    std::vector<float> left, buf(2 * kChunk);
    while (m.IsPlaying(v) && left.size() < maxSeconds * kOut) {
        m.Mix(buf.data(), kChunk);
        for (int i = 0; i < kChunk; ++i) left.push_back(buf[2 * i]);
    }
    return left;
}

// Frequency from rising zero crossings, interpolated, over the middle of the signal.
double MeasureHz(const std::vector<float>& x, int rate) {
    std::size_t a = x.size() / 5, b = x.size() * 4 / 5;
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = a; i + 1 < b; ++i)
        if (x[i] <= 0 && x[i + 1] > 0) {
            double t = double(i) + x[i] / (x[i] - x[i + 1]);
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0;
}

TEST(Mixer, PitchSetsDurationAndFrequency) {
    struct Case {
        float pitch, expectRate;
    };
    // The last two are above the cap: they play at kMaxRate.
    for (Case c : {Case{0.5f, 0.5f}, Case{1, 1}, Case{1.05f, 1.05f}, Case{2.35f, 2.35f}, Case{4, 4},
                   Case{7.5f, Mixer::kMaxRate}}) {
        SCOPED_TRACE(c.pitch);
        Mixer m(kOut);
        auto clip = Sine(441, 1.0f);
        VoiceId v = m.Play(clip, 1.0f, c.pitch);
        auto out = RenderVoice(m, v, 5);
        double expectSeconds = clip->length() / c.expectRate;
        EXPECT_NEAR(out.size() / double(kOut), expectSeconds, 1.5 * kChunk / kOut);
        EXPECT_NEAR(MeasureHz(out, kOut), 441.0 * c.expectRate, 441.0 * c.expectRate * 0.002);
    }
}

TEST(Mixer, ClipsOfAnyRateAndStereo) {
    Mixer m(kOut);
    std::vector<float> st(2 * 22050);
    for (int i = 0; i < 22050; ++i) {
        st[2 * i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 300 * float(i) / 22050);
        st[2 * i + 1] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 600 * float(i) / 22050);
    }
    VoiceId v =
        m.Play(std::make_shared<AudioClip>(AudioClip{.sampleRate = 22050, .channels = 2, .samples = st}));
    std::vector<float> l, r, buf(2 * kChunk);
    while (m.IsPlaying(v)) {
        m.Mix(buf.data(), kChunk);
        for (int i = 0; i < kChunk; ++i) l.push_back(buf[2 * i]), r.push_back(buf[2 * i + 1]);
    }
    EXPECT_NEAR(l.size() / double(kOut), 1.0, 1.5 * kChunk / kOut);
    EXPECT_NEAR(MeasureHz(l, kOut), 300, 1);
    EXPECT_NEAR(MeasureHz(r, kOut), 600, 2);
}

TEST(Mixer, ManyVoicesStayInsideFullScaleWithoutSteppingOnEachOther) {
    Mixer m(kOut, 64);
    auto loud = Sine(220, 0.5f, 44100, 1.0f);
    std::vector<VoiceId> ids;
    for (int i = 0; i < 200; ++i) ids.push_back(m.Play(loud, 1.0f, 1.0f + 0.01f * i)); // more than the slots
    EXPECT_EQ(m.PlayingCount(), 64);
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_NE(ids[i], ids[i - 1]);
    std::vector<float> buf(2 * 1024);
    float peak = 0;
    for (int b = 0; b < 30; ++b) {
        m.Mix(buf.data(), 1024);
        for (float x : buf) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::fabs(x));
        }
    }
    EXPECT_LE(peak, Mixer::kLimiterCeiling + 1e-6f);
    EXPECT_GT(peak, 0.5f); // limited, not silenced
    EXPECT_EQ(m.PlayingCount(), 0);
}

TEST(Mixer, QuietSignalPassesUntouchedAndVolumeScales) {
    Mixer m(kOut);
    auto clip = Sine(500, 0.5f, kOut, 0.4f);
    VoiceId v = m.Play(clip, 0.5f);
    std::vector<float> buf(2 * 4800);
    m.Mix(buf.data(), 4800);
    const int late = m.latencyFrames(); // the limiter's look-ahead
    for (int i = 0; i < late; ++i) EXPECT_EQ(buf[2 * i], 0.0f);
    for (int i = late; i < 4800; i += 7)
        EXPECT_NEAR(buf[2 * i], 0.5f * clip->samples[std::size_t(i - late)], 1e-4f);
    m.SetVolume(v, 0.25f);
    m.Mix(buf.data(), 4800);
    int i = 4000; // past the ramp
    EXPECT_NEAR(buf[2 * i], 0.25f * clip->samples[std::size_t(4800 + i - late)], 1e-4f);
}

TEST(Mixer, StopEndsOnlyThatVoiceWithoutAClick) {
    Mixer m(kOut);
    auto clip = Sine(300, 2.0f);
    VoiceId a = m.Play(clip), b = m.Play(clip);
    std::vector<float> buf(2 * 1024);
    m.Mix(buf.data(), 1024);
    m.Stop(a);
    EXPECT_FALSE(m.IsPlaying(a));
    EXPECT_TRUE(m.IsPlaying(b));
    m.Stop(b);
    float before = buf[2 * 1023];
    m.Mix(buf.data(), 1024);
    // The fade reaches zero within one block: no jump at the start, silence after (and the look-ahead).
    EXPECT_LT(std::fabs(buf[0] - before), 0.06f);
    for (int i = Mixer::kBlockFrames + m.latencyFrames(); i < 1024; ++i) EXPECT_EQ(buf[2 * i], 0.0f);
    EXPECT_EQ(m.PlayingCount(), 0);
    // A finished voice's id never refers to a later voice in the same slot.
    VoiceId c = m.Play(clip);
    EXPECT_NE(c, a);
    EXPECT_FALSE(m.IsPlaying(a));
    m.Stop(a);
    EXPECT_TRUE(m.IsPlaying(c));
    EXPECT_FALSE(m.IsPlaying(kNoVoice));
    EXPECT_EQ(m.Play(nullptr), kNoVoice);
}

// A stream that renders the same sine as Sine() in small, uneven pieces.
class SineStream : public ClipStream {
  public:
    void Render(float* out, int frames) override {
        for (int i = 0; i < frames; ++i, ++n_)
            out[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 441 * float(n_) / 44100);
    }
    void Rewind() override { n_ = 0; }

  private:
    std::int64_t n_ = 0;
};

// The largest change from one output sample to the next on the left channel.
float WorstStep(const std::vector<float>& left) {
    float worst = 0;
    for (std::size_t i = 1; i < left.size(); ++i) worst = std::max(worst, std::fabs(left[i] - left[i - 1]));
    return worst;
}

TEST(Mixer, PauseFadesOutHoldsTheVoicesAndFadesBackInWhereItStood) {
    Mixer m(kOut);
    // A 300 Hz sine at 0.5 moves at most 0.02 a sample; a cut mid-wave jumps up to 0.5.
    VoiceId v = m.Play(Sine(300, 2.0f));
    std::vector<float> left, buf(2 * 1000);
    auto mix = [&](int frames) {
        buf.assign(std::size_t(2 * frames), 1.0f);
        m.Mix(buf.data(), frames);
        for (int i = 0; i < frames; ++i) left.push_back(buf[2 * i]);
    };
    mix(1000);
    m.SetPaused(true);
    mix(1000);
    const auto fade = std::size_t(Mixer::kPauseFadeSeconds * kOut);
    const double heldAt = m.Time(v);
    // Faded out within the fade's length, silent after it, and the voice stopped where the sound died.
    for (std::size_t i = 1000 + fade + 1; i < left.size(); ++i) ASSERT_EQ(left[i], 0.0f) << i;
    EXPECT_GT(*std::max_element(left.begin() + 1000, left.begin() + 1000 + long(fade) / 2), 0.1f);
    EXPECT_NEAR(heldAt, (1000.0 + double(fade)) / kOut, 2.0 / kOut);
    m.Advance(9600);
    mix(1000);
    EXPECT_EQ(m.Time(v), heldAt) << "held while paused";
    EXPECT_TRUE(m.IsPlaying(v));
    m.SetPaused(false);
    mix(1000);
    EXPECT_LT(WorstStep(left), 0.025f) << "no click at the pause or the resume";
    EXPECT_GT(std::fabs(left.back()), 0.0f);
    EXPECT_NEAR(m.Time(v), heldAt + 1000.0 / kOut, 1e-9);
    m.SetPaused(true);
    m.Advance(48000 * 5); // a paused mixer's playback does not follow game time either
    EXPECT_TRUE(m.IsPlaying(v));
    m.SetPaused(false);
    m.Advance(48000 * 2);
    EXPECT_FALSE(m.IsPlaying(v));
}

TEST(Mixer, OnlyStartsWithinOneBlockAreACrowd) {
    // A burst of 40 samples at 0.25: each voice adds 10 to the sum of the output, a crowded second 10/4.
    auto pop =
        std::make_shared<AudioClip>(AudioClip{.sampleRate = kOut, .samples = std::vector<float>(40, 0.25f)});
    struct Case {
        int gap;       // output frames between the two starts
        bool inOneMix; // both asked for before one Mix (a delay), or a Mix between them (the next frame)
        bool crowd;
    };
    const int block = Mixer::kCrowdFrames;
    const int frame = kOut / 60; // a game frame
    for (Case c : {Case{0, true, true}, Case{block - 1, true, true}, Case{block, true, false},
                   Case{frame, true, false}, Case{frame, false, false}, Case{2 * frame, false, false},
                   Case{20, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.gap << (c.inOneMix ? " in one mix" : " a mix apart"));
        Mixer m(kOut);
        std::vector<float> buf(2 * 4096);
        double sum = 0;
        m.Play(pop);
        if (c.inOneMix) {
            m.Play(pop, 1, 1, false, c.gap);
        } else {
            m.Mix(buf.data(), c.gap);
            for (int i = 0; i < c.gap; ++i) sum += buf[2 * i];
            m.Play(pop);
        }
        m.Mix(buf.data(), 4096);
        for (int i = 0; i < 4096; ++i) sum += buf[2 * i];
        EXPECT_NEAR(sum, c.crowd ? 12.5 : 20.0, 1e-3);
    }
    // A whole crowd in one frame counts every voice, however far its own offset has moved it.
    Mixer m(kOut);
    for (int i = 0; i < 16; ++i) m.Play(pop);
    std::vector<float> buf(2 * 4096);
    m.Mix(buf.data(), 4096);
    double sum = 0;
    for (int i = 0; i < 4096; ++i) sum += buf[2 * i];
    double expect = 0;
    for (int k = 1; k <= 16; ++k) expect += 10.0 / (k * k);
    EXPECT_NEAR(sum, expect, 1e-3);
}

TEST(Mixer, AQueuedClipFollowsOnTheFrameTheLastEnds) {
    auto level = [](float x, int frames, int rate) {
        return std::make_shared<AudioClip>(
            AudioClip{.sampleRate = rate, .samples = std::vector<float>(std::size_t(frames), x)});
    };
    // Mixed in calls of several sizes, so the seam falls inside a call and on a call's edge.
    for (int chunk : {333, 1000, 4096}) {
        SCOPED_TRACE(chunk);
        Mixer m(kOut);
        VoiceId v = m.Play(level(0.25f, 1000, kOut), 0.5f);
        EXPECT_TRUE(m.Queue(v, level(0.5f, 1000, kOut)));
        std::vector<float> left, buf(2 * std::size_t(chunk));
        while (left.size() < 2400) {
            m.Mix(buf.data(), chunk);
            for (int i = 0; i < chunk; ++i) left.push_back(buf[2 * i]);
        }
        const int late = m.latencyFrames();
        for (int i = late; i < late + 1000; ++i) ASSERT_FLOAT_EQ(left[std::size_t(i)], 0.125f) << i;
        for (int i = late + 1000; i < late + 2000; ++i) ASSERT_FLOAT_EQ(left[std::size_t(i)], 0.25f) << i;
        EXPECT_EQ(left[std::size_t(late + 2000)], 0.0f) << "the second ends in its turn";
        EXPECT_FALSE(m.IsPlaying(v));
    }
    // A sine split in two clips, at the clips' own rate, plays as the whole sine: the seam keeps the wave,
    // also when the second half is streamed as the songs are. 4400 frames are 44 whole cycles of 441 Hz.
    auto whole = Sine(441, 0.2f);
    std::vector<float> a(whole->samples.begin(), whole->samples.begin() + 4400),
        b(whole->samples.begin() + 4400, whole->samples.end());
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed);
        auto second = streamed ? std::make_shared<AudioClip>(
                                     AudioClip{.stream = [] { return std::make_unique<SineStream>(); },
                                               .streamFrames = std::int64_t(b.size())})
                               : std::make_shared<AudioClip>(AudioClip{.sampleRate = 44100, .samples = b});
        Mixer one(kOut), two(kOut);
        one.Play(whole);
        VoiceId v = two.Play(std::make_shared<AudioClip>(AudioClip{.sampleRate = 44100, .samples = a}));
        two.Queue(v, second);
        std::vector<float> x(2 * 512), y(2 * 512);
        for (int n = 0; n < 19; ++n) {
            one.Mix(x.data(), 512);
            two.Mix(y.data(), 512);
            // Hermite reads silence past a clip's ends, so the few samples either side of the seam differ.
            for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(x[i], y[i], 0.05f) << n << " " << i;
        }
    }
    // Played on without sound (a silent device), the voice goes on in the queued clip.
    Mixer quiet(kOut);
    VoiceId q = quiet.Play(level(0.25f, 1000, kOut));
    auto second = level(0.5f, 1000, kOut);
    quiet.Queue(q, second);
    quiet.Advance(1500);
    EXPECT_EQ(quiet.Clip(q), second);
    EXPECT_NEAR(quiet.Time(q), 500.0 / kOut, 1e-9);
    quiet.Advance(500);
    EXPECT_FALSE(quiet.IsPlaying(q));
    EXPECT_FALSE(quiet.Queue(q, second)) << "nothing to follow";
}

TEST(Mixer, StreamedClipSoundsLikeTheSameClipInMemory) {
    auto mem = Sine(441, 1.0f);
    auto streamed = std::make_shared<AudioClip>(
        AudioClip{.stream = [] { return std::make_unique<SineStream>(); }, .streamFrames = mem->frames()});
    EXPECT_FLOAT_EQ(streamed->length(), mem->length());
    for (float pitch : {1.0f, 0.37f, 1.7f, 9.0f}) {
        SCOPED_TRACE(pitch);
        Mixer a(kOut), b(kOut);
        VoiceId va = a.Play(mem, 1, pitch), vb = b.Play(streamed, 1, pitch);
        a.Advance(3001), b.Advance(3001); // a skip without sound, then sound
        std::vector<float> x(2 * 777), y(2 * 777);
        while (a.IsPlaying(va)) {
            a.Mix(x.data(), 777);
            b.Mix(y.data(), 777);
            for (std::size_t i = 0; i < x.size(); ++i) ASSERT_FLOAT_EQ(x[i], y[i]) << i;
        }
        EXPECT_FALSE(b.IsPlaying(vb));
    }
}

TEST(Mixer, TheLimiterSlopesIntoAPeakAndRecoversWithinAbout150Ms) {
    Mixer m(kOut);
    // A steady quiet tone, then a loud one on top for 50 ms.
    std::vector<float> quiet(std::size_t{kOut}), loud(std::size_t{kOut / 20});
    for (std::size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * 200 * float(i) / kOut);
    for (std::size_t i = 0; i < loud.size(); ++i)
        loud[i] = 1.5f * std::sin(2 * std::numbers::pi_v<float> * 300 * float(i) / kOut);
    m.Play(std::make_shared<AudioClip>(AudioClip{.sampleRate = kOut, .samples = quiet}));
    test::MixerOutput(m, 0.1);
    m.Play(std::make_shared<AudioClip>(AudioClip{.sampleRate = kOut, .samples = loud}));
    std::vector<float> out = test::MixerOutput(m, 0.4);
    float peak = 0, worstStep = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        peak = std::max(peak, std::fabs(out[i]));
        if (i >= 2) worstStep = std::max(worstStep, std::fabs(out[i] - out[i - 2]));
    }
    EXPECT_LE(peak, Mixer::kLimiterCeiling + 1e-4f);
    // Never a jump larger than the loud tone itself makes from one sample to the next: no squared-off wave.
    EXPECT_LT(worstStep, 0.1f);
    // 150 ms after the loud tone ended, the quiet one is back within a decibel.
    std::vector<float> after(out.begin() + std::ptrdiff_t(2 * kOut * 0.2),
                             out.begin() + std::ptrdiff_t(2 * kOut * 0.22));
    float back = 0;
    for (std::size_t i = 0; i < after.size(); i += 2) back = std::max(back, std::fabs(after[i]));
    EXPECT_GT(back, 0.3f * std::pow(10.0f, -1.0f / 20));
}

TEST(Mixer, SoundsStartedBetweenCallbacksKeepTheirOwnTimes) {
    auto click =
        std::make_shared<AudioClip>(AudioClip{.sampleRate = kOut, .samples = std::vector<float>(100, 0.25f)});
    Mixer m(kOut);
    m.Play(click, 1, 1, false, 0);
    m.Play(click, 1, 1.5f, false, 300); // another pitch: no crowd
    std::vector<float> out(2 * 1024);
    m.Mix(out.data(), 1024);
    const int late = m.latencyFrames();
    EXPECT_NE(out[2 * late], 0.0f);
    EXPECT_NE(out[2 * (late + 300)], 0.0f);
    EXPECT_EQ(out[2 * (late + 200)], 0.0f) << "the first one over, the second not begun";
}

TEST(Mixer, AVoiceTakenOverFadesOutInsteadOfStopping) {
    Mixer m(kOut, 4);
    std::vector<float> tone(std::size_t{kOut});
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.2f * std::sin(2 * std::numbers::pi_v<float> * 100 * float(i) / kOut);
    auto clip = std::make_shared<AudioClip>(AudioClip{.sampleRate = kOut, .samples = tone});
    for (int i = 0; i < 4; ++i) m.Play(clip, 1, 1 + 0.001f * float(i));
    test::MixerOutput(m, 0.1);
    m.Play(clip, 1, 2); // a fifth: one of the four makes room
    EXPECT_EQ(m.PlayingCount(), 4);
    std::vector<float> out = test::MixerOutput(m, 0.05);
    float worstStep = 0;
    for (std::size_t i = 2; i < out.size(); i += 2)
        worstStep = std::max(worstStep, std::fabs(out[i] - out[i - 2]));
    EXPECT_LT(worstStep, 0.05f) << "a voice cut mid-wave clicks";
}

TEST(Mixer, AClipMadeOnFirstUseIsMadeOnceWhenFirstPlayedAndSoundsAsMade) {
    auto mem = Sine(441, 0.5f);
    int made = 0;
    auto later = std::make_shared<const AudioClip>(AudioClip{.sampleRate = 44100, .make = [&] {
                                                                 ++made;
                                                                 return mem->samples;
                                                             }});
    std::vector<std::shared_ptr<const AudioClip>> held(3, later); // a scene holding it costs nothing
    EXPECT_EQ(made, 0);
    Mixer a(kOut), b(kOut);
    VoiceId va = a.Play(mem, 1, 1.3f), vb = b.Play(later, 1, 1.3f);
    ASSERT_NE(vb, kNoVoice);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(later->frames(), mem->frames());
    std::vector<float> x(2 * 500), y(2 * 500);
    while (a.IsPlaying(va)) {
        a.Mix(x.data(), 500);
        b.Mix(y.data(), 500);
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_FLOAT_EQ(x[i], y[i]) << i;
    }
    EXPECT_FALSE(b.IsPlaying(vb));
    b.Play(later), b.Play(held[2]);
    EXPECT_EQ(later->RenderAll(), mem->samples);
    EXPECT_EQ(made, 1) << "made once, whoever plays it";
}

// A device that tells whether its lock is held (the SDL device's lock holds the audio callback off).
class LockWatch final : public AudioDevice {
  public:
    LockWatch() : AudioDevice(kOut) {}
    bool silent() const override { return true; }
    mutable bool locked = false;

  protected:
    void Lock() const override { locked = true; }
    void Unlock() const override { locked = false; }
};

TEST(AudioDevice, AClipMadeOnFirstUseIsMadeOutsideTheAudioLock) {
    LockWatch dev;
    auto mem = Sine(441, 0.1f);
    std::vector<bool> madeLocked;
    auto later = [&] {
        return std::make_shared<const AudioClip>(AudioClip{.sampleRate = 44100, .make = [&] {
                                                               madeLocked.push_back(dev.locked);
                                                               return mem->samples;
                                                           }});
    };
    EXPECT_NE(dev.Play(later()), kNoVoice);
    VoiceId v = dev.Play(mem);
    EXPECT_TRUE(dev.Queue(v, later()));
    EXPECT_EQ(madeLocked, (std::vector<bool>{false, false}));
}

TEST(SilentAudioDevice, PlaybackFollowsGameTime) {
    SilentAudioDevice dev;
    auto clip = Sine(300, 1.0f);
    VoiceId slow = dev.Play(clip, 1, 0.5f), fast = dev.Play(clip, 1, 2.0f);
    for (int f = 0; f < 29; ++f) dev.Advance(1.0 / 60); // 0.4833 s
    EXPECT_TRUE(dev.IsPlaying(fast));
    EXPECT_NEAR(dev.Time(fast), 2 * 29 / 60.0, 1e-4);
    dev.Advance(2.0 / 60);
    EXPECT_FALSE(dev.IsPlaying(fast));
    EXPECT_TRUE(dev.IsPlaying(slow));
    dev.Advance(1.45); // 1.967 s
    EXPECT_TRUE(dev.IsPlaying(slow));
    dev.Advance(0.04);
    EXPECT_FALSE(dev.IsPlaying(slow));
    EXPECT_TRUE(dev.silent());
}

} // namespace
} // namespace tp

namespace tp {
namespace {

// The SDL device mixes on SDL's own audio thread (the test environment selects the dummy driver).
TEST(SdlAudioDevice, PlaysThroughTheCallbackAndFinishes) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); // never the machine's speakers
    auto dev = AudioDevice::Open(false);
    if (dev->silent()) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_GT(dev->sampleRate(), 0);
    VoiceId v = dev->Play(Sine(440, 0.05f));
    EXPECT_TRUE(dev->IsPlaying(v));
    for (int i = 0; i < 200 && dev->IsPlaying(v); ++i) SDL_Delay(10);
    EXPECT_FALSE(dev->IsPlaying(v)); // the callback played it to its end
    dev->Advance(10.0);              // game time does not drive a real device
    VoiceId w = dev->Play(Sine(440, 5.0f), 1, 1, true);
    EXPECT_TRUE(dev->IsPlaying(w));
    dev->StopAll();
    EXPECT_EQ(dev->PlayingCount(), 0);
}

// The page makes its device on request: nothing of SDL's audio opens before the first touch (it would cost
// the first frame), and what was started meanwhile plays once the output is there.
TEST(SdlAudioDevice, OnRequestOpensNothingUntilAskedAndKeepsWhatWasStarted) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const Uint32 before = SDL_WasInit(SDL_INIT_AUDIO);
    auto dev = AudioDevice::Open(false, true);
    EXPECT_FALSE(dev->outputOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), before);
    VoiceId v = dev->Play(Sine(440, 0.05f));
    dev->Advance(10.0); // no game time passes for a real device, opened or not
    EXPECT_TRUE(dev->IsPlaying(v));
    EXPECT_EQ(dev->Time(v), 0.0);

    dev->OpenOutput();
    if (!dev->outputOpen()) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_FALSE(dev->silent());
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    for (int i = 0; i < 200 && dev->IsPlaying(v); ++i) SDL_Delay(10);
    EXPECT_FALSE(dev->IsPlaying(v)); // the callback played it to its end
    dev->OpenOutput();               // asking again changes nothing
    EXPECT_TRUE(dev->outputOpen());
}

// No output when asked: the player hears nothing, as on a machine without sound, and the game goes on with
// its sounds following game time rather than piling up unplayed.
TEST(SdlAudioDevice, OnRequestWithNoOutputSaysSoAndFollowsGameTime) {
    const char* old = std::getenv("SDL_AUDIODRIVER"); // the environment's choice outranks a hint
    const std::string driver = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto dev = AudioDevice::Open(false, true);
    VoiceId v = dev->Play(Sine(440, 0.5f));
    testing::internal::CaptureStderr();
    dev->OpenOutput();
    std::string err = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    EXPECT_NE(err.find("sound is off"), std::string::npos) << err;
    EXPECT_FALSE(dev->outputOpen());
    EXPECT_TRUE(dev->silent());
    EXPECT_TRUE(dev->IsPlaying(v));
    dev->Advance(1.0);
    EXPECT_FALSE(dev->IsPlaying(v));
}

} // namespace
} // namespace tp
