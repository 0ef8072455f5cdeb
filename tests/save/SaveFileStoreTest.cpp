#include "engine/save/SaveFileStore.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/save/SaveFileFormat.hpp"
#include "tests/platform/TempFolder.hpp"

namespace tp {
namespace {

class SaveFileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }
    // A write's temporary file left in the folder.
    bool AnyTemporary() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / "data", ec))
            if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
        return false;
    }
    test::TempFolder dir;
    SaveFileStore store{dir / "data"};
};

TEST_F(SaveFileStoreTest, SavesInTheFormatAndLoadsBack) {
    EXPECT_FALSE(dir.Exists("data"));
    store.Save("SAVE2", R"({"playerLastScore":7})");
    ASSERT_TRUE(dir.Exists("data/SAVE2")) << "the folder is created on the first save";
    EXPECT_EQ(dir.ReadFile("data/SAVE2"), "\xEF\xBB\xBF"
                                          R"("{\"playerLastScore\":7}")");
    EXPECT_FALSE(AnyTemporary());
    EXPECT_EQ(store.Load("SAVE2", "def"), R"({"playerLastScore":7})");

    store.Save("SAVE2", "shorter");
    EXPECT_EQ(dir.ReadFile("data/SAVE2"), "\xEF\xBB\xBF\"shorter\"") << "a save replaces the whole file";
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(SaveFileStoreTest, MissingFileGivesTheDefaultWithAWarning) {
    EXPECT_EQ(store.Load("time", "def"), "def");
    ASSERT_EQ(Log::Entries().size(), 1u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(Log::Entries()[0].text.find("time"), std::string::npos);
}

// A record gone while its last good copy stays (deleted, a link into a drive that is not mounted) loads the
// copy: the next save then writes on from the player's values instead of putting the default over both.
TEST_F(SaveFileStoreTest, AMissingFileLoadsItsLastGoodCopy) {
    namespace fs = std::filesystem;
    store.Save("time", "123");
    fs::remove(dir / "data/time");
    EXPECT_EQ(store.Load("time", "def"), "123");
    EXPECT_TRUE(Log::Contains("last good copy", LogLevel::Warning));
    store.Save("time", "124");
    EXPECT_EQ(dir.ReadFile("data/time.backup"), dir.ReadFile("data/time"));

    fs::remove(dir / "data/time");
    fs::create_symlink(dir / "unmounted/time", dir / "data/time");
    EXPECT_EQ(store.Load("time", "def"), "124");
    fs::remove(dir / "data/time.backup");
    EXPECT_EQ(store.Load("time", "def"), "def") << "no copy: the default, as on a first run";
}

TEST_F(SaveFileStoreTest, AFileHoldingTheDefaultIsReportedToo) {
    std::filesystem::create_directories(dir / "data");
    dir.WriteFile("data/SAVE1", "\xEF\xBB\xBF\"def\"");
    EXPECT_EQ(store.Load("SAVE1", "def"), "def");
    EXPECT_TRUE(Log::Contains("holds the default", LogLevel::Warning));
}

TEST_F(SaveFileStoreTest, UnreadableFilesGiveTheDefaultWithAnError) {
    std::filesystem::create_directories(dir / "data/SAVE9");
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // nullopt: leave what is there (a folder)
    };
    const Case cases[] = {
        {"SAVE1", ""},
        {"SAVE2", "\xEF\xBB\xBF\"{\\\"playerLast"},
        {"SETTING", R"({"music":false})"},
        {"time", "-8584975393854775808"},
        {"SAVE3", "\xEF\xBB\xBF\"\\ud800\""},
        {"SAVE4", "\xEF\xBB\xBF\"\xC3\x28\""},
        {"SAVE9", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.bytes) dir.WriteFile(std::string("data/") + c.name, *c.bytes);
        Log::Clear();
        EXPECT_EQ(store.Load(c.name, "def"), "def") << c.name;
        ASSERT_EQ(Log::Entries().size(), 1u) << c.name;
        EXPECT_EQ(Log::Entries()[0].level, LogLevel::Error) << c.name;
    }
}

TEST_F(SaveFileStoreTest, RefusesFilesOverOneMebibyte) {
    const std::size_t limit = SaveFileStore::kMaxFileBytes;
    // Valid literals of exactly the limit and one byte over it.
    std::filesystem::create_directories(dir / "data");
    dir.WriteFile("data/atLimit", "\xEF\xBB\xBF\"" + std::string(limit - 5, 'x') + "\"");
    dir.WriteFile("data/overLimit", "\xEF\xBB\xBF\"" + std::string(limit - 4, 'x') + "\"");
    EXPECT_EQ(store.Load("atLimit", "def").size(), limit - 5);
    EXPECT_TRUE(Log::Entries().empty());
    EXPECT_EQ(store.Load("overLimit", "def"), "def");
    EXPECT_TRUE(Log::Contains("refused", LogLevel::Error));
}

TEST_F(SaveFileStoreTest, NamesThatLeaveTheFolderAreRefused) {
    for (const char* id : {"", ".", "..", "../SAVE1", "a/b"}) {
        Log::Clear();
        store.Save(id, "x");
        EXPECT_EQ(store.Load(id, "def"), "def") << id;
        EXPECT_EQ(Log::Entries().size(), 2u) << id;
    }
    EXPECT_FALSE(dir.Exists("SAVE1"));
}

TEST_F(SaveFileStoreTest, AFolderThatCannotBeMadeIsLoggedNotThrown) {
    dir.WriteFile("data", "a file where the folder should be");
    store.Save("SAVE1", "x");
    EXPECT_TRUE(Log::Contains("cannot save", LogLevel::Error));
    EXPECT_EQ(store.Load("SAVE1", "def"), "def");
}

TEST_F(SaveFileStoreTest, AfterSaveHookRunsOnlyWhenTheFileWasWritten) {
    int synced = 0;
    store.SetAfterSaveHook([&] { ++synced; });
    store.Save("SAVE1", "a");
    store.Save("SAVE2", "b");
    EXPECT_EQ(synced, 2);
    store.SetFolder(dir / "data/SAVE1/inside-a-file");
    store.Save("SAVE1", "c");
    EXPECT_EQ(synced, 2);
}

TEST(SaveFileStoreFolder, FollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";

    ::setenv("HOME", "/home/p", 1);
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(SaveFileStore::DefaultFolder(), "/x/data/tidepop");
    ::setenv("XDG_DATA_HOME", "relative/data", 1); // ignored, as the XDG rules say
    EXPECT_EQ(SaveFileStore::DefaultFolder(), "/home/p/.local/share/tidepop");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SaveFileStore::DefaultFolder(), "/home/p/.local/share/tidepop");

    if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", keepHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

// Two programs on one folder; two stores stand for them (the lock belongs to an open file, so it holds
// between two stores of one process as between two processes). The second never writes what it holds over the
// first's saves: not while the first runs, and not after it, when the first saved since the second read.
TEST_F(SaveFileStoreTest, OneWriterPerFolderAndNeverAStaleOne) {
    struct Case {
        const char* name;
        bool firstEndsFirst;   // the first program is gone before the second saves
        bool firstSavesLate;   // ...and it saved after the second read the file
        const char* fileAtEnd; // what SAVE2 holds at the end
    };
    const Case cases[] = {
        {"both running", false, false, "first 2"},
        {"the first ended after saving what the second never read", true, true, "first 2"},
        {"the first ended and nothing changed since the second read", true, false, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        auto first = std::make_unique<SaveFileStore>(folder / "data");
        first->Save("SAVE2", "first 1");
        SaveFileStore second(folder / "data");
        EXPECT_EQ(second.Load("SAVE2", "def"), "first 1") << "the second reads the first's saves";
        if (!c.firstEndsFirst || c.firstSavesLate) first->Save("SAVE2", "first 2");
        if (c.firstEndsFirst) first.reset();
        second.Save("SAVE2", "second");
        EXPECT_EQ(folder.ReadFile("data/SAVE2"), SaveFileFormat::Encode(c.fileAtEnd));
        EXPECT_EQ(second.SavingFails(), std::string(c.fileAtEnd) != "second");
        if (second.SavingFails()) {
            EXPECT_NE(second.SaveProblem().find("another program"), std::string::npos)
                << second.SaveProblem();
            second.Save("SAVE2", "second again");
            EXPECT_EQ(folder.ReadFile("data/SAVE2"), SaveFileFormat::Encode(c.fileAtEnd)) << "never later";
        }
    }
}

// A planted link is never written through, whatever its name, and a killed program's temporary file is
// cleared once the next one holds the folder.
TEST_F(SaveFileStoreTest, LinksAreNeverFollowedAndLeftoversAreCleared) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "data");
    dir.WriteFile("victim", "keep me");
    fs::create_symlink(dir / "victim", dir / "data/SAVE2.tmp"); // the name every write once used
    fs::create_symlink(dir / "victim", dir / "data/SAVE1");     // the save itself
    fs::create_symlink(dir / "nowhere", dir / "data/dangling");
    dir.WriteFile("data/SAVE2.tmp-4242-7", "half a save of a killed program");

    std::string error;
    EXPECT_LT(FileOps::System().CreateExclusive(dir / "data/SAVE2.tmp", error), 0);
    EXPECT_LT(FileOps::System().CreateExclusive(dir / "data/dangling", error), 0);
    EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a dangling link is not created through";

    store.Save("SAVE2", "two");
    store.Save("SAVE1", "one");
    EXPECT_EQ(dir.ReadFile("victim"), "keep me");
    EXPECT_TRUE(fs::is_symlink(dir / "data/SAVE2.tmp"));
    EXPECT_FALSE(fs::is_symlink(dir / "data/SAVE1")) << "the save replaced the link, not its target";
    EXPECT_EQ(store.Load("SAVE1", "def"), "one");
    EXPECT_FALSE(dir.Exists("data/SAVE2.tmp-4242-7"));
}

// Anything but a regular file under a save's name reads as unreadable at once (a named pipe used to hang the
// game): the default, an error, and the next save puts it aside where it can, or fails where it cannot.
TEST_F(SaveFileStoreTest, FilesThatAreNotRegularReadAsUnreadable) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool saveWorks;
    };
    const Case cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, true},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        fs::create_directories(folder / "data");
        c.make(folder / "data/SAVE1");
        SaveFileStore s(folder / "data");
        Log::Clear();
        EXPECT_EQ(s.Load("SAVE1", "def"), "def");
        EXPECT_TRUE(Log::Contains("SAVE1", LogLevel::Error));
        s.Save("SAVE1", "new");
        EXPECT_EQ(s.SavingFails(), !c.saveWorks);
        EXPECT_EQ(s.Load("SAVE1", "def"), c.saveWorks ? "new" : "def");
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / "data/SAVE1.damaged-1")), c.saveWorks);
    }
}

// A save that cannot be written is said once, tried again at every later save with the newest text of its
// record, and said again once it is written.
TEST_F(SaveFileStoreTest, AFailedSaveIsReportedOnceAndRetriedWithTheNewestText) {
    std::vector<std::pair<bool, std::string>> told;
    store.SetStatusListener([&](bool failing, const std::string& why) { told.emplace_back(failing, why); });
    std::filesystem::create_directories(dir / "data/SAVE1"); // a folder where the file should be
    store.Save("SAVE1", "first");
    store.Save("SAVE1", "newest");
    store.Save("SAVE2", "other");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first);
    EXPECT_NE(told[0].second.find("SAVE1"), std::string::npos) << told[0].second;
    EXPECT_TRUE(store.SavingFails());
    EXPECT_EQ(store.Load("SAVE2", "def"), "other") << "other records are saved meanwhile";

    std::filesystem::remove(dir / "data/SAVE1");
    store.Save("SAVE2", "other again"); // the next save point
    EXPECT_FALSE(store.SavingFails());
    EXPECT_EQ(store.Load("SAVE1", "def"), "newest");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].first);
}

// The real file calls, with one chosen call failing. In `crash` mode that call and every later one fail, as
// if the program died there: nothing is cleaned up.
class FaultyOps : public FileOps {
  public:
    enum class Step { Open, WriteBom, WriteLiteral, ShortWrite, Sync, Close, Rename, None };

    Step failAt = Step::None;
    bool crash = false;

    int CreateExclusive(const std::string& path, std::string& error) override {
        writes_ = 0;
        if (Fails(Step::Open, error)) return -1;
        return FileOps::CreateExclusive(path, error);
    }
    bool Write(int handle, std::string_view data, std::string& error) override {
        const Step step = writes_++ == 0 ? Step::WriteBom : Step::WriteLiteral;
        if (failAt == Step::ShortWrite && step == Step::WriteLiteral) {
            std::string ignored;
            FileOps::Write(handle, data.substr(0, data.size() / 2), ignored);
            return !Fails(Step::ShortWrite, error);
        }
        if (Fails(step, error)) return false;
        return FileOps::Write(handle, data, error);
    }
    bool Sync(int handle, std::string& error) override {
        return !Fails(Step::Sync, error) && FileOps::Sync(handle, error);
    }
    bool Close(int handle, std::string& error) override {
        if (Fails(Step::Close, error)) {
            FileOps::Close(handle, error); // the handle is released either way
            error = "injected failure";
            return false;
        }
        return FileOps::Close(handle, error);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        return !Fails(Step::Rename, error) && FileOps::Rename(from, to, error);
    }
    bool Remove(const std::string& path, std::string& error) override {
        return !(crashed_ && Fails(Step::None, error)) && FileOps::Remove(path, error);
    }

  private:
    bool Fails(Step step, std::string& error) {
        if (step == failAt && step != Step::None) crashed_ = crash;
        if (step == failAt || crashed_) {
            error = "injected failure";
            return true;
        }
        return false;
    }
    int writes_ = 0;
    bool crashed_ = false;
};

TEST_F(SaveFileStoreTest, AFailureAtAnyStepLeavesTheOldFileOrTheNewOne) {
    using Step = FaultyOps::Step;
    const std::string oldText = R"({"fireBallLVL":2,"backgroundUnlocked":[1,4]})";
    const std::string newText = R"({"fireBallLVL":3,"backgroundUnlocked":[1,4,7]})";
    for (bool crash : {false, true}) {
        for (Step step : {Step::Open, Step::WriteBom, Step::WriteLiteral, Step::ShortWrite, Step::Sync,
                          Step::Close, Step::Rename}) {
            SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(step) << (crash ? " crash" : ""));
            store.SetFileOps(nullptr);
            store.Save("SAVE1", oldText);

            FaultyOps faulty;
            faulty.failAt = step;
            faulty.crash = crash;
            store.SetFileOps(&faulty);
            Log::Clear();
            store.Save("SAVE1", newText);
            EXPECT_TRUE(Log::Contains("the old file is kept", LogLevel::Error));

            store.SetFileOps(nullptr);
            EXPECT_EQ(store.Load("SAVE1", "def"), oldText);
            EXPECT_EQ(AnyTemporary(), crash && step != Step::Open)
                << "a clean failure removes its temporary file";

            // The next save succeeds over whatever the failure left behind.
            store.Save("SAVE1", newText);
            EXPECT_EQ(store.Load("SAVE1", "def"), newText);
            std::filesystem::remove(dir / "data/SAVE1");
        }
    }
}

TEST_F(SaveFileStoreTest, AFirstSaveThatFailsLeavesNoFile) {
    FaultyOps faulty;
    faulty.failAt = FaultyOps::Step::Sync;
    store.SetFileOps(&faulty);
    store.Save("SETTING", R"({"music":false})");
    store.SetFileOps(nullptr);
    Log::Clear();
    EXPECT_EQ(store.Load("SETTING", "def"), "def");
    EXPECT_EQ(Log::Entries().at(0).level, LogLevel::Warning) << "reads back as missing, not as broken";
}

} // namespace
} // namespace tp
