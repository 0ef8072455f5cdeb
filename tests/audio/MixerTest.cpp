#include "engine/audio/Mixer.hpp"
#include "engine/audio/SilentAudioDevice.hpp"

#include <SDL2/SDL_hints.h>
#include <SDL2/SDL_timer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

TEST(Mixer, PauseHoldsPlaybackAndSilences) {
    Mixer m(kOut);
    VoiceId v = m.Play(Sine(300, 0.1f));
    m.SetPaused(true);
    std::vector<float> buf(2 * 9600, 1.0f);
    m.Mix(buf.data(), 9600);
    m.Advance(9600);
    for (float x : buf) EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_DOUBLE_EQ(m.Time(v), 0.0);
    m.SetPaused(false);
    m.Advance(9600);
    EXPECT_FALSE(m.IsPlaying(v));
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

} // namespace
} // namespace tp
