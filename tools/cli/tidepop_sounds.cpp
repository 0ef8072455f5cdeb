// tidepop_sounds: writes the game's sounds and songs to WAV files, to listen
// to and to measure (sox FILE.wav -n stat).
//
//     tidepop_sounds --list           names, lengths and build times
//     tidepop_sounds OUTDIR            every clip, as OUTDIR/NAME.wav (a song's first minute)
//     tidepop_sounds OUTDIR NAME...    only those
//     tidepop_sounds --table           loudness of every clip (LUFS), as played and through a phone speaker
//     tidepop_sounds --limiter         what a crowd of bursts in one frame does to the music under it
//     tidepop_sounds --game [SEED...]  a whole autoplayer game's sound as played, through the real mixer:
//                                      the gameplay sounds, the music under them and the whole mix
//     tidepop_sounds --game-wav FILE [SEED]   the first two minutes of that game's whole mix, to listen to
#include "engine/audio/Loudness.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/WavFile.hpp"
#include "game/assets/Audio.hpp"
#include "game/scenes/SceneMusic.hpp"
#include "tools/GameSound.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// A song's first minute, to listen to without writing megabytes.
tp::AudioClip FirstMinute(const tp::AudioClip& song) {
    std::vector<float> s = song.RenderAll();
    s.resize(std::min(s.size(), std::size_t(song.sampleRate) * 60 * std::size_t(song.channels)));
    return {
        .name = song.name, .sampleRate = song.sampleRate, .channels = song.channels, .samples = std::move(s)};
}
int GameTable(const std::vector<std::uint64_t>& seeds) {
    using namespace tp;
    constexpr int kRate = GameSound::kRate;
    std::printf("| seed | game | gameplay sounds, 3 s median | gameplay, integrated | music, 3 s median | "
                "music under "
                "| whole mix, integrated | peak | sounds voiced as a crowd |\n"
                "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (std::uint64_t seed : seeds) {
        std::vector<float> s;
        GameSound::Played p = GameSound::Render(seed, GameSound::Effect, s);
        if (!p.finished) {
            std::fprintf(stderr, "tidepop_sounds: the autoplayer's game of seed %llu did not finish\n",
                         (unsigned long long)seed);
            return 1;
        }
        auto fx = Loudness::Of(s, kRate, 2);
        GameSound::Render(seed, GameSound::Song, s);
        auto mu = Loudness::Of(s, kRate, 2);
        GameSound::Render(seed, {}, s);
        auto all = Loudness::Of(s, kRate, 2);
        std::printf("| %llu | %.0f s | %.1f | %.1f | %.1f | %.1f dB | %.1f | %.2f | %lld of %lld |\n",
                    (unsigned long long)seed, p.seconds, fx.shortTermMedian, fx.integrated,
                    mu.shortTermMedian, fx.shortTermMedian - mu.shortTermMedian, all.integrated, all.peak,
                    (long long)p.crowded, (long long)p.starts);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tp;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s --list | OUTDIR [NAME...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> all = Audio::Names();
    if (std::strcmp(argv[1], "--list") == 0) {
        // An effect is synthesised when its samples are first asked for (its first play): that is its cost.
        double total = 0;
        for (const auto& n : all) {
            auto t0 = std::chrono::steady_clock::now();
            auto c = Audio::Clip(n);
            c->frames();
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            std::printf("%-10s %8.3f s  %d Hz  %-6s  built in %6.2f ms%s\n", n.c_str(), c->length(),
                        c->sampleRate, c->channels == 2 ? "stereo" : "mono", ms,
                        c->streamed() ? "  (streamed)" : "");
        }
        std::printf("all built in %.1f ms\n", total);
        return 0;
    }
    if (std::strcmp(argv[1], "--limiter") == 0) {
        // Bursts started in one frame over the first song at the game's music volume; the limiter's gain
        // is what the music under them is turned down by.
        std::printf("| pops in one frame | least gain | at 20 ms | at 100 ms | at 300 ms "
                    "|\n|---:|---:|---:|---:|---:|\n");
        for (int bursts : {1, 2, 4, 10, 16}) {
            Mixer m(48000);
            m.Play(Audio::Clip("song1"), kMusicVolume);
            m.Advance(48000 * 20);
            std::vector<float> buf(2 * 48);
            for (int i = 0; i < 500; ++i) m.Mix(buf.data(), 48);
            for (int i = 0; i < bursts; ++i) m.Play(Audio::Clip("pop"), 1, 1, false, 130);
            float least = 1, at[3] = {1, 1, 1};
            for (int ms = 1; ms <= 400; ++ms) {
                m.Mix(buf.data(), 48);
                least = std::min(least, m.limiterGain());
                if (ms == 20) at[0] = m.limiterGain();
                if (ms == 100) at[1] = m.limiterGain();
                if (ms == 300) at[2] = m.limiterGain();
            }
            auto db = [](float g) { return 20 * std::log10(g); };
            std::printf("| %d | %.1f dB | %.1f dB | %.1f dB | %.1f dB |\n", bursts, db(least), db(at[0]),
                        db(at[1]), db(at[2]));
        }
        return 0;
    }
    if (std::strcmp(argv[1], "--game") == 0) {
        std::vector<std::uint64_t> seeds;
        for (int i = 2; i < argc; ++i) {
            char* end = nullptr;
            unsigned long long seed = std::strtoull(argv[i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "tidepop_sounds: --game takes seeds (whole numbers), not %s\n", argv[i]);
                return 2;
            }
            seeds.push_back(seed);
        }
        if (seeds.empty()) seeds = {1, 2, 3};
        return GameTable(seeds);
    }
    if (std::strcmp(argv[1], "--game-wav") == 0) {
        char* end = nullptr;
        unsigned long long seed = argc > 3 ? std::strtoull(argv[3], &end, 10) : 1;
        if (argc < 3 || argc > 4 || (end && *end)) {
            std::fprintf(stderr,
                         "tidepop_sounds: --game-wav takes a file and, after it, a seed (a whole number)\n");
            return 2;
        }
        std::vector<float> s;
        if (!GameSound::Render(seed, {}, s).finished) {
            std::fprintf(stderr, "tidepop_sounds: the autoplayer's game of seed %llu did not finish\n", seed);
            return 1;
        }
        s.resize(std::min(s.size(), std::size_t(GameSound::kRate) * 120 * 2));
        AudioClip mix{.name = "game", .sampleRate = GameSound::kRate, .channels = 2, .samples = std::move(s)};
        if (!WriteWav(argv[2], mix)) {
            std::fprintf(stderr, "tidepop_sounds: cannot write %s\n", argv[2]);
            return 1;
        }
        std::printf("%s\n", argv[2]);
        return 0;
    }
    if (std::strcmp(argv[1], "--table") == 0) {
        // Effects: their loudest 400 ms; songs: the median of their 3 s windows, at the game's music volume.
        std::printf(
            "| clip | LUFS as played | through a phone speaker | lost | peak |\n|---|---:|---:|---:|---:|\n");
        for (const auto& n : all) {
            auto c = Audio::Clip(n);
            std::vector<float> s = c->RenderAll();
            if (c->streamed())
                for (float& x : s) x *= kMusicVolume;
            if (c->channels == 1) s = Loudness::Doubled(s);
            auto m = Loudness::Of(s, c->sampleRate, 2);
            auto p = Loudness::Of(Loudness::PhoneSpeaker(s, c->sampleRate, 2), c->sampleRate, 2);
            float lufs = c->streamed() ? m.shortTermMedian : m.momentaryMax;
            float phone = c->streamed() ? p.shortTermMedian : p.momentaryMax;
            std::printf("| %s | %.1f | %.1f | %.1f | %.2f |\n", n.c_str(), lufs, phone, lufs - phone, m.peak);
        }
        return 0;
    }
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = all;
    int failed = 0;
    for (const auto& n : names) {
        auto clip = Audio::Clip(n);
        std::string path = std::string(argv[1]) + "/" + n + ".wav";
        if (!clip) {
            std::fprintf(stderr, "no clip named %s\n", n.c_str());
            ++failed;
        } else if (!WriteWav(path, clip->streamed() ? FirstMinute(*clip) : *clip)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    return failed ? 1 : 0;
}
