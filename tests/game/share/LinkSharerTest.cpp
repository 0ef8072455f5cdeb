// The desktop's share: the link to the clipboard and on stdout, and what it says when there is no clipboard.
#include "game/share/LinkSharer.hpp"

#include "game/share/ShareLink.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tp {
namespace {

std::string Printed(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
    return text;
}

TEST(LinkSharerTest, TheLinkCarriesTheBytesToTheClipboardAndStdout) {
    std::vector<std::uint8_t> payload;
    for (int i = 0; i < 5000; ++i) payload.push_back(std::uint8_t(i * 37 % 253));
    // A build without a site links the game alone: what a replay and any page of the game take.
    for (auto [clipboard, site] : {std::pair{true, "https://example.org/tidepop/"},
                                   std::pair{false, "https://example.org/tidepop/"}, std::pair{true, ""}}) {
        SCOPED_TRACE(std::string(clipboard ? "a clipboard, site " : "no clipboard, site ") + site);
        std::string copied;
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        Share::Sharer share = LinkSharer::Make(
            site,
            [&](const std::string& link) {
                copied = link;
                return clipboard;
            },
            out);
        Share::Outcome o = share(payload, "A game of Tidepop: 5 points");
        EXPECT_EQ(o, clipboard ? Share::Outcome::Copied : Share::Outcome::Printed);
        std::string line = Printed(out);
        std::fclose(out);
        ASSERT_EQ(line, "share " + copied + "\n");
        EXPECT_EQ(copied.rfind(std::string(site) + "#g1.", 0), 0u) << copied;
        std::vector<std::uint8_t> back;
        std::string why;
        ASSERT_TRUE(ShareLink::Read(copied, back, why)) << why;
        EXPECT_EQ(back, payload);
    }
}

} // namespace
} // namespace tp
