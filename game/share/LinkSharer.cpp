#include "game/share/LinkSharer.hpp"

#ifndef __EMSCRIPTEN__
#include "game/share/ShareLink.hpp"

#include <vector>

namespace tp {

Share::Sharer LinkSharer::Make(std::string site, Copy copy, std::FILE* out) {
    return [site = std::move(site), copy = std::move(copy), out](std::span<const std::uint8_t> bytes,
                                                                 const std::string&) {
        std::string link = ShareLink::Make(site, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (out) {
            std::fprintf(out, "share %s\n", link.c_str());
            std::fflush(out);
        }
        return copy && copy(link) ? Share::Outcome::Copied : Share::Outcome::Printed;
    };
}

} // namespace tp
#endif
