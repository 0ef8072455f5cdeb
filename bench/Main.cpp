// The benchmarks' runner. `tidepop_bench --field-json FILE` writes the play field the physics
// benchmarks step (bench/Field.hpp) for a peer engine to build the same, and runs nothing.
#include "bench/Field.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--field-json") == 0) {
        std::ofstream out(argv[2]);
        out << tp::PlayFieldLayout(1080, 1920).Json() << "\n";
        if (!out) {
            std::fprintf(stderr, "tidepop_bench: cannot write the field to %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
