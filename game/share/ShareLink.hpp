// ShareLink: a finished game's payload (GameRecord) as the text of a link, and back (natively; the web
// page does the same with the browser's CompressionStream).
//
//     SITE#g1.DATA    DATA: base64url without padding of the payload, raw-deflated
//
//     std::string link = ShareLink::Make("https://example.org/play/", payload);
//     std::vector<std::uint8_t> back;
//     if (!ShareLink::Read(link, back, why)) ...   // why: "too long: ...", "damaged: ...", "made by ..."
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

class ShareLink {
  public:
    static std::string Make(std::string_view site, const std::vector<std::uint8_t>& payload);
    /// The payload of a link (or of its fragment alone, "#g1...." or "g1...."); false with `why`.
    static bool Read(std::string_view link, std::vector<std::uint8_t>& payload, std::string& why);

    static std::string Base64Url(const std::vector<std::uint8_t>& bytes);
    static bool FromBase64Url(std::string_view text, std::vector<std::uint8_t>& bytes);
    /// Raw deflate (no zlib header), as CompressionStream("deflate-raw") makes.
    static std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& bytes);
    /// False when the data is not raw deflate, or inflates to more than `limit` bytes.
    static bool Inflate(const std::vector<std::uint8_t>& data, std::size_t limit,
                        std::vector<std::uint8_t>& out, std::string& why);
};

} // namespace tp
