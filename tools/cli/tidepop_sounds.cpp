// tidepop_sounds: writes the game's sounds and songs to WAV files, to listen
// to and to measure (sox FILE.wav -n stat).
//
//     tidepop_sounds --list           names, lengths and build times
//     tidepop_sounds OUTDIR            every clip, as OUTDIR/NAME.wav
//     tidepop_sounds OUTDIR NAME...    only those
#include "engine/audio/WavFile.hpp"
#include "game/assets/Audio.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tp;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s --list | OUTDIR [NAME...]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> all = Audio::Names();
    if (std::strcmp(argv[1], "--list") == 0) {
        // The first Clip call of each name builds it: its time is the build cost.
        double total = 0;
        for (const auto& n : all) {
            auto t0 = std::chrono::steady_clock::now();
            auto c = Audio::Clip(n);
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
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = all;
    int failed = 0;
    for (const auto& n : names) {
        auto clip = Audio::Clip(n);
        std::string path = std::string(argv[1]) + "/" + n + ".wav";
        if (!clip) {
            std::fprintf(stderr, "no clip named %s\n", n.c_str());
            ++failed;
        } else if (!WriteWav(path, *clip)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failed;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    return failed ? 1 : 0;
}
