#include "engine/save/SaveFileFormat.hpp"

#include <cstdint>
#include <optional>

namespace tp {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Reads one UTF-8 sequence at `i` (strict: no overlongs, no surrogates, at most U+10FFFF). Advances `i`.
std::optional<char32_t> NextUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0)
        len = 2, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        len = 3, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        len = 4, cp = b0 & 0x07, min = 0x10000;
    else
        return std::nullopt;
    if (s.size() - i < static_cast<std::size_t>(len)) return std::nullopt;
    for (int k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUnitEscape(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

SaveFileFormat::Decoded Fail(std::string error, bool notString = false) {
    SaveFileFormat::Decoded d;
    d.notString = notString;
    d.error = std::move(error);
    return d;
}

} // namespace

std::string SaveFileFormat::EncodeLiteral(std::string_view payload) {
    std::string out;
    out.reserve(payload.size() + 2 + payload.size() / 8);
    out += '"';
    std::size_t i = 0;
    while (i < payload.size()) {
        std::size_t start = i;
        std::optional<char32_t> next = NextUtf8(payload, i);
        char32_t cp;
        if (next) {
            cp = *next;
        } else {
            cp = 0xFFFD;
            i = start + 1;
        }
        switch (cp) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case 0:
            out += "\\0";
            break;
        default:
            if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (cp < 0x10000) {
                AppendUnitEscape(out, cp);
            } else {
                char32_t v = cp - 0x10000;
                AppendUnitEscape(out, 0xD800 + (v >> 10));
                AppendUnitEscape(out, 0xDC00 + (v & 0x3FF));
            }
        }
    }
    out += '"';
    return out;
}

std::string SaveFileFormat::Encode(std::string_view payload) {
    std::string out(kBom);
    out += EncodeLiteral(payload);
    return out;
}

SaveFileFormat::Decoded SaveFileFormat::Decode(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.substr(0, kBom.size()) == kBom) i = kBom.size();
    while (i < bytes.size() && IsJsonSpace(bytes[i])) ++i;
    if (i == bytes.size()) return Fail("empty: no JSON value");
    if (bytes[i] != '"') {
        char c = bytes[i];
        bool looksJson = c == '{' || c == '[' || c == '-' || (c >= '0' && c <= '9') ||
                         bytes.substr(i, 4) == "true" || bytes.substr(i, 5) == "false" ||
                         bytes.substr(i, 4) == "null";
        if (looksJson) return Fail("a JSON value other than a string", true);
        return Fail("not JSON: byte " + std::to_string(i) + " does not begin a value");
    }
    ++i;

    std::string text;
    text.reserve(bytes.size() - i);
    // Reads the four hex digits of a \u escape at `i` (just after the 'u').
    auto readUnit = [&](std::uint32_t& unit) {
        if (bytes.size() - i < 4) return false;
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            int h = HexValue(bytes[i + k]);
            if (h < 0) return false;
            unit = unit * 16 + static_cast<std::uint32_t>(h);
        }
        i += 4;
        return true;
    };

    while (true) {
        if (i >= bytes.size()) return Fail("truncated: the string has no closing quote");
        char c = bytes[i];
        if (c == '"') {
            ++i;
            break;
        }
        if (c != '\\') {
            std::size_t at = i;
            std::optional<char32_t> cp = NextUtf8(bytes, i);
            if (!cp) return Fail("invalid UTF-8 at byte " + std::to_string(at));
            AppendUtf8(text, *cp);
            continue;
        }
        ++i;
        if (i >= bytes.size()) return Fail("truncated: the file ends inside an escape");
        char e = bytes[i++];
        switch (e) {
        case '"':
            text += '"';
            break;
        case '\\':
            text += '\\';
            break;
        case '/':
            text += '/';
            break;
        case 'a':
            text += '\a';
            break;
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case '0':
            text += '\0';
            break;
        case 'u': {
            std::uint32_t unit;
            if (!readUnit(unit)) return Fail("bad \\u escape at byte " + std::to_string(i - 2));
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return Fail("lone low surrogate at byte " + std::to_string(i - 6));
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                std::uint32_t low;
                if (bytes.size() - i < 2 || bytes[i] != '\\' || bytes[i + 1] != 'u')
                    return Fail("lone high surrogate at byte " + std::to_string(i - 6));
                i += 2;
                if (!readUnit(low)) return Fail("bad \\u escape at byte " + std::to_string(i - 2));
                if (low < 0xDC00 || low > 0xDFFF)
                    return Fail("lone high surrogate at byte " + std::to_string(i - 12));
                AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            } else {
                AppendUtf8(text, unit);
            }
            break;
        }
        default:
            return Fail("unknown escape at byte " + std::to_string(i - 2));
        }
    }

    while (i < bytes.size() && IsJsonSpace(bytes[i])) ++i;
    if (i != bytes.size()) return Fail("trailing bytes after the string at byte " + std::to_string(i));
    Decoded d;
    d.ok = true;
    d.text = std::move(text);
    return d;
}

} // namespace tp
