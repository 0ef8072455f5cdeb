// libFuzzer entry for shared games (tidepop --replay-link, --replay-payload): a link's text and a payload's
// bytes. The input is read both as a link and as a payload body sealed with its checksum, so the parser
// behind the checksum is reached too. What decodes encodes to a payload that decodes to the same game.
#include "game/scenes/ShareTuning.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/ShareLink.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    std::vector<std::uint8_t> payload;
    if (tp::ShareLink::Read(std::string_view(reinterpret_cast<const char*>(data), size), payload, why)) {
        if (payload.size() > tp::GameRecord::kMaxPayloadBytes) __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap();
    }
    std::vector<std::uint8_t> sealed(data, data + size);
    const std::uint64_t sum = tp::GameRecord::Checksum(sealed.data(), sealed.size());
    for (int i = 0; i < 8; ++i) sealed.push_back(std::uint8_t(sum >> (8 * i)));
    tp::GameRecord g;
    if (!g.Decode(sealed, tp::share::kRulesVersion, why)) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    if (g.length > tp::GameRecord::kMaxTicks || (!g.events.empty() && g.events.back().tick > g.length))
        __builtin_trap();
    tp::GameRecord again;
    if (!again.Decode(g.Encode(), tp::share::kRulesVersion, why) || !(again == g)) __builtin_trap();
    return 0;
}
