// The window's notice while progress cannot be saved: the store's failures, drawn over the screen.
#include "game/core/SaveNotice.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/object/Engine.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/assets/GameFonts.hpp"
#include "tests/platform/TempFolder.hpp"

namespace tp {
namespace {

// Rows of the frame from `from` (0 at the top) to `to`, as bytes.
std::vector<std::uint8_t> Rows(const Bitmap& b, int from, int to) {
    return {b.pixels.begin() + std::ptrdiff_t(from) * b.width * 4,
            b.pixels.begin() + std::ptrdiff_t(to) * b.width * 4};
}

Bitmap Frame(Engine& engine) {
    engine.Step();
    return engine.Module<RenderSystem>().ReadPixels();
}

// A folder where a file stands, and a folder another program is saving in: either way saving fails, the
// window says so at its bottom and nowhere else; the notice goes once a save works again.
TEST(SaveNotice, TheWindowShowsItWhileSavingFailsAndNotOnceItWorks) {
    Font::Install(Font::Face::Body, GameFonts::Text());
    struct Case {
        const char* name;
        bool anotherWriter;
    } cases[] = {{"a file where the folder should be", false}, {"another program holds the lock", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        const std::string folder = dir / "data";
        std::unique_ptr<SaveFileStore> other;
        if (c.anotherWriter) {
            other = std::make_unique<SaveFileStore>(folder);
            other->Save("SAVE2", "theirs");
        } else {
            dir.WriteFile("data", "not a folder");
        }
        SaveFileStore store(folder);
        Engine engine;
        SaveNotice notice(engine, store);
        Frame(engine); // the first frame is drawn before the screen's colour is set
        const Bitmap before = Frame(engine);

        store.Save("SAVE1", "mine");
        ASSERT_TRUE(store.SavingFails());
        EXPECT_EQ(engine.Module<UiSystem>().notice(), SaveNotice::text);
        const Bitmap failing = Frame(engine);
        const int h = failing.height;
        EXPECT_NE(Rows(failing, h * 9 / 10, h), Rows(before, h * 9 / 10, h)) << "drawn along the bottom";
        EXPECT_EQ(Rows(failing, 0, h * 9 / 10), Rows(before, 0, h * 9 / 10)) << "the rest of the screen free";

        // A folder another program writes stays its own for this run; a folder that can be made again works.
        if (c.anotherWriter) continue;
        std::filesystem::remove(folder);
        store.Save("SAVE1", "mine again");
        EXPECT_FALSE(store.SavingFails());
        EXPECT_EQ(engine.Module<UiSystem>().notice(), "");
        EXPECT_EQ(Frame(engine).pixels, before.pixels);
    }
}

// The engine may end before the store: the store's listener is left to the one given beside the notice.
TEST(SaveNotice, EndingHandsTheStoreBackToTheOtherListener) {
    test::TempFolder dir;
    dir.WriteFile("data", "not a folder");
    SaveFileStore store(dir / "data");
    int heard = 0;
    {
        Engine engine;
        SaveNotice notice(engine, store, [&](bool, const std::string&) { ++heard; });
        store.Save("SAVE1", "one");
        EXPECT_EQ(heard, 1);
    }
    std::filesystem::remove(dir / "data");
    store.Save("SAVE1", "two"); // works again: heard, with no engine to draw on
    EXPECT_EQ(heard, 2);
}

} // namespace
} // namespace tp
