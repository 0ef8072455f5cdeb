#include "engine/save/SaveFileFormat.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.hpp"

namespace tp {
namespace {

using namespace std::string_literals;

TEST(SaveFileFormat, WritesTheRecordExampleByteForByte) {
    const std::string payload = R"({"playerLastScore":7,"playerHighScore":7,"playerPlayedCounter":1})";
    EXPECT_EQ(SaveFileFormat::Encode(payload),
              "\xEF\xBB\xBF"
              R"("{\"playerLastScore\":7,\"playerHighScore\":7,\"playerPlayedCounter\":1}")");
    EXPECT_EQ(SaveFileFormat::Encode("{\"f\":1}").substr(0, 7), "\xEF\xBB\xBF\x22\x7B\x5C\x22");
}

TEST(SaveFileFormat, EscapesLikeTheGameAlwaysHas) {
    struct Case {
        std::string payload, literal;
    };
    const Case cases[] = {
        {"\"", R"("\"")"},
        {"\\", R"("\\")"},
        {"\a\b\f\n\r\t"s, R"("\a\b\f\n\r\t")"},
        {"a\0b"s, R"("a\0b")"},
        {"\x01\x0B\x1F\x7F/", "\"\x01\x0B\x1F\x7F/\""}, // other controls and '/' stand as they are
        {"\xC3\xA9", R"("\u00e9")"},                    // é: one UTF-16 unit, lower-case hex
        {"\xE2\x82\xAC", R"("\u20ac")"},                // €
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},      // 😀: a surrogate pair
        {"\xFF", R"("\ufffd")"},                        // not UTF-8: the replacement character
        {"", R"("")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveFileFormat::EncodeLiteral(c.payload), c.literal) << c.literal;
        SaveFileFormat::Decoded d = SaveFileFormat::Decode(c.literal);
        ASSERT_TRUE(d.ok) << c.literal << ": " << d.error;
        const std::string expected = c.payload == "\xFF" ? "\xEF\xBF\xBD" : c.payload;
        EXPECT_EQ(d.text, expected) << c.literal;
    }
}

TEST(SaveFileFormat, ReadsWhatOtherJsonWritersProduce) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {R"("a\/b")", "a/b"},
        {R"("\u00E9\u00e9")", "\xC3\xA9\xC3\xA9"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\u0000")", "\0"s},
        {"\"\xC3\xA9\"", "\xC3\xA9"}, // raw UTF-8
        {"\xEF\xBB\xBF \r\n\t\"x\"\n ", "x"},
        {"\"x\"", "x"}, // no byte-order mark
    };
    for (const Case& c : cases) {
        SaveFileFormat::Decoded d = SaveFileFormat::Decode(c.bytes);
        ASSERT_TRUE(d.ok) << c.bytes << ": " << d.error;
        EXPECT_EQ(d.text, c.text) << c.bytes;
    }
}

TEST(SaveFileFormat, RefusesEverythingButOneStringLiteral) {
    struct Case {
        const char* name;
        std::string bytes;
        bool notString;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"only the BOM", "\xEF\xBB\xBF", false},
        {"only white space", "\xEF\xBB\xBF  \n", false},
        {"truncated in the text", "\xEF\xBB\xBF\"{\\\"fireBallLVL\\\":1", false},
        {"truncated in an escape", "\"abc\\", false},
        {"truncated in a \\u escape", "\"\\u00e", false},
        {"an object", R"({"music":true})", true},
        {"a number", "42", true},
        {"an array", "[\"x\"]", true},
        {"null", "null", true},
        {"true", "true", true},
        {"not JSON", "def", false},
        {"a single-quoted string", "'x'", false},
        {"bytes after the string", "\"a\"\"b\"", false},
        {"a second value", "\"a\" 1", false},
        {"an unknown escape", R"("\x41")", false},
        {"a digit escape other than \\0", R"("\1")", false},
        {"bad hex digits", R"("\u12g4")", false},
        {"a lone high surrogate", R"("\ud83d")", false},
        {"a high surrogate before a letter", R"("\ud83dA")", false},
        {"two high surrogates", R"("\ud83d\ud83d")", false},
        {"a lone low surrogate", R"("\ude00")", false},
        {"invalid UTF-8 byte", "\"\xFF\"", false},
        {"UTF-8 cut short", "\"\xC3\"", false},
        {"overlong UTF-8", "\"\xC0\xAF\"", false},
        {"a surrogate in UTF-8", "\"\xED\xA0\x80\"", false},
        {"beyond U+10FFFF", "\"\xF4\x90\x80\x80\"", false},
    };
    for (const Case& c : cases) {
        SaveFileFormat::Decoded d = SaveFileFormat::Decode(c.bytes);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_FALSE(d.error.empty()) << c.name;
        EXPECT_EQ(d.notString, c.notString) << c.name;
    }
}

// Any text survives the trip, and arbitrary bytes never crash the reader.
TEST(SaveFileFormat, RandomTextsSurviveAndRandomBytesAreHandled) {
    Random rng(7);
    const char32_t pool[] = {0,     7,      8,      9,      10,     12,      13,      1,       31,
                             '"',   '\\',   '/',    'a',    '{',    127,     128,     0xE9,    0x7FF,
                             0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    for (int n = 0; n < 2000; ++n) {
        std::string text;
        const int len = rng.Int(0, 24);
        for (int k = 0; k < len; ++k) {
            char32_t cp = pool[rng.Int(0, static_cast<int>(std::size(pool)) - 1)];
            if (cp < 0x80)
                text += static_cast<char>(cp);
            else if (cp < 0x800)
                text += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
            else if (cp < 0x10000)
                text += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            else
                text += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)),
                         char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
        }
        const std::string bytes = SaveFileFormat::Encode(text);
        for (unsigned char b : bytes.substr(3)) ASSERT_LT(b, 0x80) << "the envelope is plain ASCII";
        SaveFileFormat::Decoded d = SaveFileFormat::Decode(bytes);
        ASSERT_TRUE(d.ok) << d.error;
        ASSERT_EQ(d.text, text);

        std::string noise = bytes;
        const int flips = rng.Int(1, 4);
        for (int k = 0; k < flips && !noise.empty(); ++k)
            noise[rng.Int(0, static_cast<int>(noise.size()) - 1)] = static_cast<char>(rng.Int(0, 255));
        noise.resize(rng.Int(0, static_cast<int>(noise.size())));
        SaveFileFormat::Decoded bad = SaveFileFormat::Decode(noise);
        EXPECT_EQ(bad.ok, bad.error.empty());
    }
}

} // namespace
} // namespace tp
