// libFuzzer entry for the replay reader (tidepop --replay): a record file's header, touches and end line.
// A record that reads keeps its touches in frame order, its saves under plain names and its end after them.
#include "tools/RunRecord.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tp::RunRecord r;
    std::string error;
    if (!r.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        if (!r.touches.entries().empty() || !r.saves.empty() || error.empty()) __builtin_trap();
        return 0;
    }
    std::int64_t last = 0;
    for (const auto& e : r.touches.entries()) {
        if (e.frame < last || e.frame < 1) __builtin_trap();
        last = e.frame;
    }
    if (r.endFrame && *r.endFrame < last) __builtin_trap();
    for (const auto& [id, bytes] : r.saves)
        if (id.find('/') != std::string::npos || id.find('.') != std::string::npos) __builtin_trap();
    if (r.screenWidth < 16 || r.screenHeight < 16) __builtin_trap();
    // What it writes it reads again.
    tp::RunRecord again;
    if (!again.Parse(r.HeaderLine(), error) || again.seed != r.seed || again.saves != r.saves)
        __builtin_trap();
    return 0;
}
