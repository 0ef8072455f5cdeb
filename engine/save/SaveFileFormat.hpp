// SaveFileFormat: the bytes of a save file, without any file system.
//
// A save file is the UTF-8 byte-order mark EF BB BF followed by one JSON string literal holding the payload
// text, and nothing after it. The literal is escaped the way the game has always written it: `"` and `\` are
// backslash-escaped, BEL BS FF LF CR TAB NUL become `\a \b \f \n \r \t \0`, every UTF-16 code unit above 127
// becomes `\u` with four lower-case hex digits, and everything else stands as it is. Standard JSON writers
// cannot produce `\a` and `\0` and standard readers reject them, hence this small codec.
//
//     std::string bytes = SaveFileFormat::Encode("{\"music\":true}");
//     SaveFileFormat::Decoded d = SaveFileFormat::Decode(bytes);   // d.ok, d.text == the payload
//
// Decode is total: any byte sequence gives either the payload or an error message, never a crash (it is a
// fuzz target). It accepts an optional BOM, JSON white space around the literal, every standard JSON escape
// plus `\a` and `\0`, surrogate pairs, raw control characters (the writer leaves most of them raw) and raw
// UTF-8. It rejects invalid UTF-8, lone surrogates, unknown escapes, a missing closing quote, anything after
// the literal, and other JSON values (reported apart, as `notString`).
#pragma once

#include <string>
#include <string_view>

namespace tp {

class SaveFileFormat {
  public:
    struct Decoded {
        bool ok = false;        ///< the bytes held one JSON string literal
        bool notString = false; ///< the bytes start like another JSON value (object, number, ...)
        std::string text;       ///< the payload, UTF-8, when ok
        std::string error;      ///< what was wrong, when not ok
    };

    /// The whole file for a payload given in UTF-8 (invalid UTF-8 bytes are written as U+FFFD).
    static std::string Encode(std::string_view payload);
    /// Only the escaped literal, quotes included, without the BOM.
    static std::string EncodeLiteral(std::string_view payload);
    /// The payload held by a file's bytes.
    static Decoded Decode(std::string_view bytes);
};

} // namespace tp
