// libFuzzer entry for the touch-script reader (tidepop --input). After a release build:
//   clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. -I/usr/include/stb \
//     tools/fuzz/TouchScriptFuzz.cpp engine/input/TouchScript.cpp build/release/libtidepop_engine.a \
//     $(pkg-config --libs sdl2 SDL2_image) -lbox2d -o touchscript_fuzz
//   ./touchscript_fuzz -max_len=4096 corpus/
#include "engine/input/TouchScript.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tp::TouchScript script;
    std::string error;
    bool ok = script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    // A good script is in frame order with sane values; a bad one keeps nothing.
    if (!ok && !script.entries().empty()) __builtin_trap();
    std::int64_t last = 0;
    for (const auto& e : script.entries()) {
        if (e.frame < last || e.frame < 1 || e.finger < 0 || e.finger > 9) __builtin_trap();
        last = e.frame;
    }
    return 0;
}
