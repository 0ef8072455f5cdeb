// Audio costs: the mixer's work per device buffer, building the effects, and
// rendering the streamed songs.
#include "engine/audio/Mixer.hpp"
#include "game/assets/Songs.hpp"
#include "game/assets/Sounds.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

using namespace tp;

std::shared_ptr<const AudioClip> Tone(int rate, float seconds) {
    std::vector<float> s(std::size_t(rate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * 440 * float(i) / float(rate));
    return std::make_shared<AudioClip>(AudioClip{.sampleRate = rate, .samples = std::move(s)});
}

// One 1024-frame buffer (21 ms at 48 kHz) with N voices of a 44.1 kHz clip at assorted pitches.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = int(state.range(0));
    Mixer m(48000, 64);
    auto clip = Tone(44100, 60.0f);
    for (int i = 0; i < voices; ++i) m.Play(clip, 0.5f, 0.8f + 0.05f * float(i));
    std::vector<float> buf(2 * 1024);
    for (auto _ : state) {
        m.Mix(buf.data(), 1024);
        benchmark::DoNotOptimize(buf.data());
        if (m.PlayingCount() < voices) {
            state.PauseTiming();
            m.StopAll();
            m.Mix(buf.data(), 1024);
            for (int i = 0; i < voices; ++i) m.Play(clip, 0.5f, 0.8f + 0.05f * float(i));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_MakeAllSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Sounds::MakeAll());
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond);

// One second of a song, rendered as the mixer pulls it (a streamed voice in a 1024-frame buffer).
void BM_SongSecond(benchmark::State& state) {
    auto song = std::make_shared<const AudioClip>(Sequencer::Make(Songs::All()[std::size_t(state.range(0))]));
    Mixer m(48000);
    VoiceId v = m.Play(song);
    std::vector<float> buf(2 * 1024);
    m.Advance(48000 * 20); // into the song, where every part plays
    m.Mix(buf.data(), 1024);
    for (auto _ : state) {
        for (int i = 0; i < 47; ++i) m.Mix(buf.data(), 1024);
        if (!m.IsPlaying(v)) v = m.Play(song);
        benchmark::DoNotOptimize(buf.data());
    }
}
BENCHMARK(BM_SongSecond)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
