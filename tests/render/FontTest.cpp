#include "engine/render/Font.hpp"
#include "engine/render/Raster.hpp"
#include "tests/render/TestFonts.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace tp;

TEST(Font, RejectsDataThatIsNotAFont) {
    const std::vector<uint8_t> junk(64, 0x41);
    EXPECT_EQ(Font::FromMemory(junk), nullptr);
    EXPECT_EQ(Font::FromMemory({}), nullptr);
    EXPECT_EQ(Font::FromFile("/nonexistent/font.ttf"), nullptr);
}

TEST(Font, LayoutWidthAndAlignment) {
    for (const auto& font : {test::DisplayFont(), test::TextFont()}) {
        const float w = font->Measure("Score 128", 40);
        EXPECT_GT(w, 100);
        EXPECT_LT(w, 400);
        // Widths scale with the size, whatever atlas rung serves it.
        EXPECT_NEAR(font->Measure("Score 128", 80), 2 * w, w * 0.01);
        EXPECT_GT(font->Measure("WWW", 40), font->Measure("iii", 40));
        struct Case {
            Font::Align align;
            float left;
        };
        for (const Case& c :
             {Case{Font::Align::Left, 0}, Case{Font::Align::Center, -w / 2}, Case{Font::Align::Right, -w}}) {
            const Font::Line line = font->Layout("Score 128", 40, c.align);
            EXPECT_FLOAT_EQ(line.width, w);
            EXPECT_FLOAT_EQ(line.left, c.left);
            ASSERT_EQ(line.quads.size(), 8u); // the space has no ink
            EXPECT_GE(line.quads.front().x0, c.left - 4);
            EXPECT_LE(line.quads.back().x1, c.left + w + 4);
            // Glyphs sit on the baseline: tops above it, and their source lies inside the atlas.
            const Pixmap& atlas = font->Atlas(line.atlasSize);
            for (const Font::Quad& q : line.quads) {
                EXPECT_LT(q.y0, 0);
                EXPECT_GE(q.sx, 0);
                EXPECT_LE(q.sx + q.sw, atlas.Width());
                EXPECT_LE(q.sy + q.sh, atlas.Height());
            }
        }
    }
}

TEST(Font, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    const Font& f = *test::TextFont();
    EXPECT_FLOAT_EQ(f.Measure("a\xC3\xA9z", 30), f.Measure("a?z", 30)); // é
    EXPECT_FLOAT_EQ(f.Measure("\xFF", 30), f.Measure("?", 30));         // broken UTF-8
    EXPECT_EQ(f.Layout("", 30).quads.size(), 0u);
    EXPECT_EQ(f.Layout("abc", 0).quads.size(), 0u);
}

TEST(Font, ThePulsingScoreReusesAFewAtlases) {
    std::set<int> rungs;
    for (int px = 51; px <= 70; ++px) {
        const int rung = Font::AtlasSizeFor(static_cast<float>(px));
        EXPECT_GE(rung, px);
        EXPECT_LE(rung, px * 1.13f + 1);
        rungs.insert(rung);
    }
    EXPECT_LE(rungs.size(), 4u);
    // Huge sizes share the largest rung instead of baking an atlas of hundreds of megabytes.
    EXPECT_EQ(Font::AtlasSizeFor(5000), Font::AtlasSizeFor(400));
    EXPECT_LE(test::DisplayFont()->Atlas(Font::AtlasSizeFor(5000)).Width(), 2048);
    EXPECT_NEAR(test::DisplayFont()->Measure("8", 5000), 10 * test::DisplayFont()->Measure("8", 500), 1);
    // An atlas is white with coverage in alpha, and is baked once per rung.
    const Pixmap& a = test::DisplayFont()->Atlas(Font::AtlasSizeFor(60));
    EXPECT_EQ(&a, &test::DisplayFont()->Atlas(Font::AtlasSizeFor(60)));
    EXPECT_EQ(a.AlphaMode(), Pixmap::Alpha::Straight);
    int inked = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) inked += a.AlphaAt(x, y) > 128;
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(a.At(0, 0)[0], 255);
}

TEST(Font, DrawnTextLandsWhereItIsAnchored) {
    for (Font::Align align : {Font::Align::Left, Font::Align::Center, Font::Align::Right}) {
        Pixmap img(400, 100);
        Raster r(img);
        test::DisplayFont()->Draw(r, "888", 48, 200, 70, align, Rgba{1, 1, 1, 1});
        int minx = 400, maxx = -1, miny = 100, maxy = -1;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x)
                if (img.AlphaAt(x, y) > 0)
                    minx = std::min(minx, x), maxx = std::max(maxx, x), miny = std::min(miny, y),
                    maxy = std::max(maxy, y);
        ASSERT_GE(maxx, 0);
        EXPECT_LE(maxy, 71); // nothing below the baseline for digits
        EXPECT_GT(70 - miny, 25);
        const float w = test::DisplayFont()->Measure("888", 48);
        const double expected = align == Font::Align::Left    ? minx
                                : align == Font::Align::Right ? maxx
                                                              : (minx + maxx) / 2.0;
        EXPECT_NEAR(expected, 200, align == Font::Align::Center ? 3 : 6);
        EXPECT_NEAR(maxx - minx, w, 10);
    }
}

TEST(Font, InstalledFacesAreReachableFromTheEngine) {
    Font::Install(Font::Face::Body, test::TextFont());
    EXPECT_EQ(Font::Get(Font::Face::Body), test::TextFont().get());
}

// The web build embeds its fonts cut to printable ASCII (scripts/cut-font) to shorten the download: a cut
// that loses a glyph, a metric or a kerning pair would draw the web page's text differently.
TEST(Font, CutFontsDrawAsTheFullOnes) {
    ASSERT_EQ(std::system("command -v pyftsubset >/dev/null 2>&1"), 0)
        << "no pyftsubset: scripts/setup installs fonttools";
    const std::string root = TIDEPOP_SOURCE_DIR;
    const auto dir = std::filesystem::temp_directory_path() / "tidepop-cut-fonts";
    std::filesystem::create_directories(dir);
    for (const char* name : {"Comfortaa-Bold.ttf", "Quicksand-Bold.ttf"}) {
        SCOPED_TRACE(name);
        const std::string src = root + "/game/assets/fonts/" + name, cut = (dir / name).string();
        ASSERT_EQ(std::system(("'" + root + "/scripts/cut-font' '" + src + "' '" + cut + "'").c_str()), 0);
        EXPECT_LT(3 * std::filesystem::file_size(cut), std::filesystem::file_size(src));
        const auto full = Font::FromFile(src), small = Font::FromFile(cut);
        ASSERT_TRUE(full && small);
        EXPECT_FLOAT_EQ(small->Ascent(50), full->Ascent(50));
        EXPECT_FLOAT_EQ(small->Descent(50), full->Descent(50));
        EXPECT_FLOAT_EQ(small->LineHeight(50), full->LineHeight(50));
        EXPECT_FLOAT_EQ(small->DigitHeight(50), full->DigitHeight(50));
        for (float px : {14.0f, 70.0f, 160.0f}) {
            const Pixmap &a = full->Atlas(Font::AtlasSizeFor(px)), &b = small->Atlas(Font::AtlasSizeFor(px));
            ASSERT_EQ(a.Width(), b.Width());
            ASSERT_EQ(a.Height(), b.Height());
            EXPECT_EQ(std::memcmp(a.Data(), b.Data(), std::size_t(a.Width()) * a.Height() * 4), 0) << px;
        }
        // Every pair of printable characters: advances and kerning.
        int differ = 0;
        for (char c = 32; c < 127; ++c)
            for (char d = 32; d < 127; ++d) {
                const std::string pair{c, d};
                differ += small->Measure(pair, 100) != full->Measure(pair, 100);
            }
        EXPECT_EQ(differ, 0);
        const Font::Line a = full->Layout("Best 128 Ready?", 44), b = small->Layout("Best 128 Ready?", 44);
        ASSERT_EQ(a.quads.size(), b.quads.size());
        for (std::size_t i = 0; i < a.quads.size(); ++i) {
            EXPECT_EQ(a.quads[i].sx, b.quads[i].sx);
            EXPECT_FLOAT_EQ(a.quads[i].x0, b.quads[i].x0);
        }
    }
}
