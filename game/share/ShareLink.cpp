#include "game/share/ShareLink.hpp"

#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"

#include <zlib.h>

#include <cstring>

namespace tp {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

} // namespace

std::string ShareLink::Base64Url(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (std::size_t rest = bytes.size() - i) {
        std::uint32_t v = std::uint32_t(bytes[i]) << 16 | (rest == 2 ? std::uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

bool ShareLink::FromBase64Url(std::string_view text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (text.size() % 4 == 1) return false; // no byte count ends so
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int s = SextetOf(c);
        if (s < 0) return false;
        acc = (acc << 6) | std::uint32_t(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(std::uint8_t(acc >> bits));
        }
    }
    // The bits left over must be zero, so one payload has one text.
    return (acc & ((1u << bits) - 1)) == 0;
}

std::vector<std::uint8_t> ShareLink::Deflate(const std::vector<std::uint8_t>& bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(bytes.size())));
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = uInt(bytes.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH); // the bound holds the whole output: one call ends the stream
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

bool ShareLink::Inflate(const std::vector<std::uint8_t>& data, std::size_t limit,
                        std::vector<std::uint8_t>& out, std::string& why) {
    out.clear();
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        why = "damaged: cannot start inflating";
        return false;
    }
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // Stop there: a small link may inflate to gigabytes.
        if (out.size() > limit) {
            inflateEnd(&z);
            why = "damaged: the recording inflates to over " + std::to_string(limit) + " bytes";
            return false;
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_BUF_ERROR; // the stream ends without its last block
            break;
        }
    }
    bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || trailing) {
        why = "damaged: the link's data is not a whole deflate stream";
        return false;
    }
    return true;
}

std::string ShareLink::Make(std::string_view site, const std::vector<std::uint8_t>& payload) {
    return std::string(site) + "#" + share::kLinkPrefix + Base64Url(Deflate(payload));
}

bool ShareLink::Read(std::string_view link, std::vector<std::uint8_t>& payload, std::string& why) {
    payload.clear();
    std::size_t hash = link.find('#');
    std::string_view fragment = hash == std::string_view::npos ? link : link.substr(hash + 1);
    while (!fragment.empty() &&
           (fragment.back() == '\n' || fragment.back() == '\r' || fragment.back() == ' '))
        fragment.remove_suffix(1);
    if (fragment.size() > share::kMaxFragmentChars) {
        why = "too long: the link's fragment has " + std::to_string(fragment.size()) + " characters, over " +
              std::to_string(share::kMaxFragmentChars);
        return false;
    }
    std::string_view prefix = share::kLinkPrefix;
    if (fragment.substr(0, prefix.size()) != prefix) {
        why = fragment.size() > 1 && fragment[0] == 'g'
                  ? "this link was made by another version of Tidepop (its data is not \"" +
                        std::string(prefix) + "...\")"
                  : "not a link to a Tidepop game (no \"#" + std::string(prefix) + "...\" in it)";
        return false;
    }
    std::vector<std::uint8_t> deflated;
    if (!FromBase64Url(fragment.substr(prefix.size()), deflated)) {
        why = "damaged: the link's data is not base64url";
        return false;
    }
    return Inflate(deflated, GameRecord::kMaxPayloadBytes, payload, why);
}

} // namespace tp
