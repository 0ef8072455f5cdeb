#include "game/core/DataContainer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/save/SaveFileFormat.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/platform/TempFolder.hpp"

namespace tp {
namespace {

constexpr int kFirstScene = 80; // a first scene of our own: the store, then a reader
constexpr int kOtherScene = 81;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kExample1 =
    kBom +
    R"("{\"fireBallLVL\":1,\"fireBallStar\":0,\"fireBallAmount\":0,\"anchorAmount\":0,\"shellAmount\":0,)"
    R"(\"pearlAmount\":0,\"backgroundUnlocked\":[1]}")";
const std::string kExample2 =
    kBom + R"("{\"playerLastScore\":7,\"playerHighScore\":7,\"playerPlayedCounter\":1}")";
const std::string kAllOn = kBom + R"("{\"music\":true,\"sound\":true,\"vibration\":true,\"showAds\":true}")";

// A behaviour of the first scene that reads the store when it starts, as the menu screens do.
struct StartReader : Behaviour {
    bool awoke = false;
    int shellsAtStart = -1;
    void Awake() override { awoke = true; }
    void Start() override {
        shellsAtStart = DataContainer::instance ? DataContainer::instance->ShellAmount() : -2;
    }
};

struct Values {
    std::int32_t lvl, star, fireballs, anchors, shells, pearls;
    std::vector<std::int32_t> backgrounds;
    std::int32_t last, high, played;
    bool music, sound, vibration, showAds, x2;
    std::int32_t selected;
    bool operator==(const Values&) const = default;
};

Values Read(const DataContainer& d) {
    return {d.FireBallLVL(),         d.FireBallStar(),    d.FireBallAmount(),
            d.AnchorAmount(),        d.ShellAmount(),     d.PearlAmount(),
            d.BackgroundUnlocked(),  d.PlayerLastScore(), d.PlayerHighScore(),
            d.PlayerPlayedCounter(), d.Music(),           d.Sound(),
            d.Vibration(),           d.ShowAds(),         d.X2Score(),
            d.selectedBackground};
}

const Values kFirstRun{1, 0, 0, 0, 0, 0, {1}, 0, 0, 0, true, true, true, true, false, 1};

class DataContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        SaveFileStore::Shared().SetFolder(dir.Path());
        SceneManager::Register(kFirstScene, "first", [](Scene& s) {
            s.Create("DataContainer").AddComponent<DataContainer>();
            s.Create("Reader").AddComponent<StartReader>();
        });
        SceneManager::Register(kOtherScene, "other", [](Scene& s) { s.Create("Other"); });
    }
    void TearDown() override { SaveFileStore::Shared().SetFolder(oldFolder); }

    // Starts the app: a fresh engine, the first scene, its first frame.
    DataContainer& StartApp() {
        engine.reset(); // engines nest: the old one goes first
        engine = std::make_unique<Engine>();
        engine->LoadSceneNow(kFirstScene);
        engine->Step();
        EXPECT_TRUE(DataContainer::instance);
        return *DataContainer::instance;
    }
    void Write(const std::string& id, const std::string& bytes) { dir.WriteFile(id, bytes); }

    test::TempFolder dir;
    std::string oldFolder = SaveFileStore::Shared().Folder();
    std::unique_ptr<Engine> engine;
};

TEST_F(DataContainerTest, FirstStartWithoutFilesHasFirstRunValuesAndWritesNothing) {
    EXPECT_FALSE(DataContainer::instance);
    DataContainer& d = StartApp();
    EXPECT_EQ(Read(d), kFirstRun);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "there is no save at start";
    for (const char* id : {"SETTING", "SAVE1", "SAVE2"})
        EXPECT_TRUE(Log::Contains(id, LogLevel::Warning)) << id;
}

TEST_F(DataContainerTest, StartsBeforeTheRestOfItsSceneAndSurvivesSceneChanges) {
    Write("SAVE1", SaveFileFormat::Encode(R"({"shellAmount":40})"));
    DataContainer& d = StartApp();
    auto* reader = engine->Find("Reader")->GetComponent<StartReader>();
    EXPECT_TRUE(reader->awoke) << "the object after the store still awakes";
    EXPECT_EQ(reader->shellsAtStart, 40) << "the store has loaded before later behaviours start";

    SceneManager::LoadScene(kOtherScene);
    engine->Step();
    EXPECT_EQ(DataContainer::instance.Get(), &d);
    EXPECT_EQ(engine->Find("Reader"), nullptr);
}

TEST_F(DataContainerTest, TheExampleFilesByteForByte) {
    DataContainer& d = StartApp();
    d.PlayerLastScore(7);
    d.PlayerHighScore(7);
    d.PlayerPlayedCounter(1);
    d.Save1ValuesChanged();
    d.Save2ValuesChanged();
    d.SaveSetting();
    EXPECT_EQ(dir.ReadFile("SAVE1"), kExample1);
    EXPECT_EQ(dir.ReadFile("SAVE2"), kExample2);
    EXPECT_EQ(dir.ReadFile("SETTING"), kAllOn);
    EXPECT_EQ(dir.ReadFile("SAVE1").substr(0, 7), "\xEF\xBB\xBF\x22\x7B\x5C\x22");

    Values expected = kFirstRun;
    expected.last = expected.high = 7;
    expected.played = 1;
    EXPECT_EQ(Read(StartApp()), expected) << "the example files read back";
}

TEST_F(DataContainerTest, ValuesRoundTripIncludingExtremesAndAnEmptyList) {
    DataContainer& d = StartApp();
    d.FireBallLVL(3);
    d.FireBallStar(4);
    d.FireBallAmount(2147483647);
    d.AnchorAmount(0);
    d.ShellAmount(1);
    d.PearlAmount(99);
    d.BackgroundUnlocked().clear();
    d.PlayerLastScore(3);
    d.PlayerHighScore(12);
    d.PlayerPlayedCounter(5);
    d.Music(false);
    d.ShowAds(false);
    d.X2Score(true);
    d.selectedBackground = 6;
    d.Save1ValuesChanged();
    d.Save2ValuesChanged();
    d.SaveSetting();

    Values expected{3, 4, 2147483647, 0, 1, 99, {}, 3, 12, 5, false, true, true, false, false, 1};
    EXPECT_EQ(Read(StartApp()), expected) << "x2Score starts afresh; no SAVE3 was written, so background 1";
    EXPECT_NE(dir.ReadFile("SAVE1").find(R"(\"backgroundUnlocked\":[]})"), std::string::npos);
}

// A hand-edited or foreign file can hold numbers no game produces: they are brought into range, so no
// screen sees a debt, a fireball level that has no look, or a background that does not exist.
TEST_F(DataContainerTest, ValuesOutsideTheirRangeAreBroughtIntoRange) {
    struct Case {
        const char* save1;
        const char* save2;
        Values expected;
    } cases[] = {
        {R"({"fireBallLVL":-1,"fireBallStar":-4,"fireBallAmount":-2147483648,"anchorAmount":-1,)"
         R"("shellAmount":-913,"pearlAmount":-5,"backgroundUnlocked":[0,1,13,-2,12]})",
         R"({"playerLastScore":-3,"playerHighScore":-2147483648,"playerPlayedCounter":-1})",
         {1, 0, 0, 0, 0, 0, {1, 12}, 0, 0, 0, true, true, true, true, false, 1}},
        {R"({"fireBallLVL":4,"fireBallStar":5,"fireBallAmount":7,"anchorAmount":2147483647,)"
         R"("shellAmount":913,"pearlAmount":40,"backgroundUnlocked":[2147483647,3]})",
         R"({"playerLastScore":380,"playerHighScore":825,"playerPlayedCounter":6})",
         {3, 4, 7, 2147483647, 913, 40, {3}, 380, 825, 6, true, true, true, true, false, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save1);
        Write("SAVE1", SaveFileFormat::Encode(c.save1));
        Write("SAVE2", SaveFileFormat::Encode(c.save2));
        EXPECT_EQ(Read(StartApp()), c.expected);
    }
}

TEST_F(DataContainerTest, EachBadFileGivesFirstRunValuesForItsRecordOnly) {
    struct Case {
        const char* name;
        std::string save1, save2, setting;
    };
    const std::string big = kBom + "\"{}" + std::string(SaveFileStore::kMaxFileBytes, ' ') + "\"";
    const Case cases[] = {
        {"empty", "", "", ""},
        {"only the BOM", kBom, kBom, kBom},
        {"truncated", kExample1.substr(0, 40), kExample2.substr(0, kExample2.size() - 1),
         kAllOn.substr(0, 5)},
        {"not a string literal", kBom + R"({"fireBallLVL":3})", kBom + R"({"playerLastScore":7})",
         kBom + R"({"music":false})"},
        {"other JSON", kBom + "3", kBom + "[]", kBom + "false"},
        {"exactly def", kBom + "\"def\"", kBom + "\"def\"", kBom + "\"def\""},
        {"wrong types", SaveFileFormat::Encode(R"({"fireBallLVL":3,"pearlAmount":"9"})"),
         SaveFileFormat::Encode(R"({"playerHighScore":7.5})"), SaveFileFormat::Encode(R"({"music":"off"})")},
        {"a list that is not one",
         SaveFileFormat::Encode(R"({"shellAmount":5,"backgroundUnlocked":{"1":1}})"),
         SaveFileFormat::Encode(R"({"playerHighScore":-2147483649})"),
         SaveFileFormat::Encode(R"({"music":null})")},
        {"not an object", SaveFileFormat::Encode("[3,0,0,0,0,0,[1]]"), SaveFileFormat::Encode("\"x\""),
         SaveFileFormat::Encode("true")},
        {"over 1 MiB", big, big, big},
        {"invalid UTF-8", kBom + "\"{\xC3\x28}\"", kBom + "\"\xFF\"", kBom + "\"\xED\xA0\x80\""},
        {"lone surrogates", kBom + R"("\ud800")", kBom + R"("\udfff{}")", kBom + R"("{}\ud83d")"},
    };
    const Values good{3, 2, 1, 4, 5, 6, {1, 2}, 7, 8, 9, false, false, false, false, false, 1};
    const std::string good1 = SaveFileFormat::Encode(
        R"({"fireBallLVL":3,"fireBallStar":2,"fireBallAmount":1,"anchorAmount":4,"shellAmount":5,)"
        R"("pearlAmount":6,"backgroundUnlocked":[1,2]})");
    const std::string good2 =
        SaveFileFormat::Encode(R"({"playerLastScore":7,"playerHighScore":8,"playerPlayedCounter":9})");
    const std::string goodSetting =
        SaveFileFormat::Encode(R"({"music":false,"sound":false,"vibration":false,"showAds":false})");

    for (const Case& c : cases) {
        for (int broken = 0; broken < 3; ++broken) {
            SCOPED_TRACE(testing::Message() << c.name << ", broken record " << broken);
            Write("SAVE1", broken == 0 ? c.save1 : good1);
            Write("SAVE2", broken == 1 ? c.save2 : good2);
            Write("SETTING", broken == 2 ? c.setting : goodSetting);
            Write("SAVE3", SaveFileFormat::Encode(R"({"selectedBackground":1})")); // no warning of its own
            Values expected = good;
            if (broken == 0) {
                expected.lvl = 1, expected.star = expected.fireballs = expected.anchors = 0;
                expected.shells = expected.pearls = 0, expected.backgrounds = {1};
            } else if (broken == 1) {
                expected.last = expected.high = expected.played = 0;
            } else {
                expected.music = expected.sound = expected.vibration = expected.showAds = true;
            }
            Log::Clear();
            EXPECT_EQ(Read(StartApp()), expected);
            EXPECT_EQ(Log::Entries().size(), 1u) << "one line for the broken file";
        }
    }
}

TEST_F(DataContainerTest, AKeyMissingFromAValidRecordTakesTheRecordsInitialValue) {
    Write("SAVE1", SaveFileFormat::Encode(R"({"pearlAmount":5})"));
    Write("SETTING", SaveFileFormat::Encode(R"({"vibration":false})"));
    DataContainer& d = StartApp();
    EXPECT_EQ(d.PearlAmount(), 5);
    EXPECT_EQ(d.FireBallLVL(), 1) << "the record's initial value 0, brought into the levels";
    EXPECT_TRUE(d.BackgroundUnlocked().empty());
    EXPECT_TRUE(d.Music());
    EXPECT_FALSE(d.Vibration());
}

TEST_F(DataContainerTest, EachLoadWithoutASave1FileAppendsAnother1) {
    DataContainer& d = StartApp();
    d.Load1();
    d.Load1();
    EXPECT_EQ(d.BackgroundUnlocked(), (std::vector<std::int32_t>{1, 1, 1}));
    d.Save1ValuesChanged();
    EXPECT_NE(dir.ReadFile("SAVE1").find(R"(\"backgroundUnlocked\":[1,1,1]})"), std::string::npos);
    d.Load1();
    EXPECT_EQ(d.BackgroundUnlocked(), (std::vector<std::int32_t>{1, 1, 1})) << "a file replaces the list";
}

TEST_F(DataContainerTest, ASecondCopyRemovesItselfAndChangesNothing) {
    DataContainer& d = StartApp();
    d.ShellAmount(30); // held, not saved
    d.X2Score(true);
    d.selectedBackground = 4;
    d.BackgroundUnlocked().push_back(9);
    Write("SAVE1", SaveFileFormat::Encode(R"({"shellAmount":1})")); // would show if the copy loaded files
    const Values before = Read(d);

    engine->LoadSceneNow(kFirstScene); // the first scene again brings a second store
    engine->Step(2);
    EXPECT_EQ(DataContainer::instance.Get(), &d);
    EXPECT_EQ(Read(d), before);
    EXPECT_EQ(engine->FindObjectsOfType<DataContainer>().size(), 1u);
    EXPECT_EQ(engine->Find("Reader")->GetComponent<StartReader>()->shellsAtStart, 30);
}

TEST_F(DataContainerTest, TheInstanceReadsEmptyOnceTheStoreIsGone) {
    StartApp();
    engine.reset();
    EXPECT_FALSE(DataContainer::instance);
    StartApp();
    EXPECT_TRUE(DataContainer::instance) << "a new app gets a new store";
}

} // namespace
} // namespace tp

namespace tp {
namespace {

TEST_F(DataContainerTest, TheChosenBackgroundIsItsOwnFileAndComesBackAtTheNextStart) {
    DataContainer& d = StartApp();
    EXPECT_EQ(d.selectedBackground, 1) << "first run";
    d.Save1ValuesChanged();
    d.Save2ValuesChanged();
    d.SaveSetting();
    const std::string save1 = dir.ReadFile("SAVE1"), save2 = dir.ReadFile("SAVE2"),
                      setting = dir.ReadFile("SETTING");
    d.selectedBackground = 12;
    d.Save3ValuesChanged();
    EXPECT_EQ(dir.ReadFile("SAVE3"), kBom + R"("{\"selectedBackground\":12}")");
    EXPECT_EQ(dir.ReadFile("SAVE1"), save1);
    EXPECT_EQ(dir.ReadFile("SAVE2"), save2);
    EXPECT_EQ(dir.ReadFile("SETTING"), setting);
    EXPECT_EQ(StartApp().selectedBackground, 12);
}

// A game cut short left PLAYING behind; the next start credits what SAVE1 does not hold yet, once.
TEST_F(DataContainerTest, AGameCutShortIsCreditedOnceAtTheNextStart) {
    struct Case {
        const char* what;
        const char* playing;
        std::int32_t shells, last, high;
    };
    // SAVE1 holds 40 shells, SAVE2 last score 3 and best 10.
    for (const Case& c : {
             Case{"killed mid-game", R"({"score":12,"shell":16,"credited":0,"ended":false})", 56, 12, 12},
             Case{"below the best", R"({"score":4,"shell":2,"credited":0,"ended":false})", 42, 4, 10},
             Case{"left once, then played on", R"({"score":12,"shell":16,"credited":6,"ended":false})", 50,
                  12, 12},
             Case{"ended normally", R"({"score":12,"shell":16,"credited":16,"ended":true})", 40, 3, 10},
             Case{"cut before SAVE1 of a credit landed",
                  R"({"score":12,"shell":16,"credited":16,"ended":true,"crediting":true,)"
                  R"("shellsBefore":40,"shellsAfter":56})",
                  56, 12, 12},
             Case{"cut after SAVE1 of a credit landed",
                  R"({"score":12,"shell":16,"credited":16,"ended":true,"crediting":true,)"
                  R"("shellsBefore":24,"shellsAfter":40})",
                  40, 12, 12},
         }) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        SaveFileStore::Shared().SetFolder(folder.Path());
        folder.WriteFile("SAVE1", SaveFileFormat::Encode(R"({"shellAmount":40})"));
        folder.WriteFile(
            "SAVE2",
            SaveFileFormat::Encode(R"({"playerLastScore":3,"playerHighScore":10,"playerPlayedCounter":5})"));
        folder.WriteFile("PLAYING", SaveFileFormat::Encode(c.playing));
        for (int start = 0; start < 2; ++start) {
            DataContainer& d = StartApp();
            EXPECT_EQ(d.ShellAmount(), c.shells) << "start " << start;
            EXPECT_EQ(d.PlayerLastScore(), c.last) << "start " << start;
            EXPECT_EQ(d.PlayerHighScore(), c.high) << "start " << start;
            EXPECT_EQ(d.PlayerPlayedCounter(), 5) << "the game was counted when it began";
            EXPECT_NE(folder.ReadFile("SAVE1").find("\\\"shellAmount\\\":" + std::to_string(c.shells)),
                      std::string::npos)
                << "stored, not only held";
        }
    }
    SaveFileStore::Shared().SetFolder(dir.Path());
}

TEST_F(DataContainerTest, ADumpCreditsACutGameInMemoryAndWritesNothing) {
    Write("SAVE1", SaveFileFormat::Encode(R"({"shellAmount":40})"));
    Write("PLAYING", SaveFileFormat::Encode(R"({"score":12,"shell":16,"credited":0,"ended":false})"));
    const std::string playing = dir.ReadFile("PLAYING"), save1 = dir.ReadFile("SAVE1");
    engine = std::make_unique<Engine>();
    engine->activeScene().Create("DataContainer").AddComponent<DataContainer>().readOnly = true;
    engine->Step();
    EXPECT_EQ(DataContainer::instance->ShellAmount(), 56);
    EXPECT_EQ(dir.ReadFile("PLAYING"), playing);
    EXPECT_EQ(dir.ReadFile("SAVE1"), save1);
    EXPECT_FALSE(std::filesystem::exists(dir / "SAVE2"));
}

TEST_F(DataContainerTest, AChosenBackgroundThatIsNoneOfTheTwelveGivesTheFirst) {
    for (const char* payload :
         {R"({"selectedBackground":0})", R"({"selectedBackground":13})", R"({"selectedBackground":"5"})",
          R"({"selectedBackground":-2147483649})", "[5]", "5"}) {
        SCOPED_TRACE(payload);
        Write("SAVE3", SaveFileFormat::Encode(payload));
        Log::Clear();
        EXPECT_EQ(StartApp().selectedBackground, 1);
        int lines = 0;
        for (auto& e : Log::Entries()) lines += e.text.find("SAVE3") != std::string::npos;
        EXPECT_EQ(lines, 1) << "one line for the damaged file";
    }
    Write("SAVE3", SaveFileFormat::Encode("{}"));
    EXPECT_EQ(StartApp().selectedBackground, 1) << "a record with none of its fields is damaged";
}

// Whether the player still has the aiming lesson to come, by what the folder holds: a folder from before
// the HINTS record counts as taught once a game has been played; a damaged record, like a missing one.
TEST_F(DataContainerTest, TheAimingHintIsOwedUntilSavedAsSeenOrAGameWasPlayedBeforeTheRecord) {
    const std::string played3 =
        SaveFileFormat::Encode(R"({"playerLastScore":7,"playerHighScore":8,"playerPlayedCounter":3})");
    struct Case {
        const char* folder;
        std::string save2, hints;
        bool seen;
    } cases[] = {
        {"a new player", "", "", false},
        {"games played before the record", played3, "", true},
        {"a first game left before its launch", played3, SaveFileFormat::Encode(R"({"aimHintSeen":false})"),
         false},
        {"seen", "", SaveFileFormat::Encode(R"({"aimHintSeen":true})"), true},
        {"damaged, no game played", "", SaveFileFormat::Encode(R"({"aimHintSeen":1})"), false},
        {"damaged, games played", played3, kBom + "\"{", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        if (!c.save2.empty()) Write("SAVE2", c.save2);
        if (!c.hints.empty()) Write("HINTS", c.hints);
        Log::Clear();
        EXPECT_EQ(StartApp().AimHintSeen(), c.seen);
        EXPECT_FALSE(Log::Contains("HINTS", LogLevel::Warning) && c.hints.empty())
            << "a folder without the record is the usual case, not news for the log";
    }
    DataContainer& d = StartApp();
    d.AimHintSeen(true);
    d.SaveHints();
    EXPECT_EQ(dir.ReadFile("HINTS"), kBom + R"("{\"aimHintSeen\":true}")");
    EXPECT_TRUE(StartApp().AimHintSeen());
}

// The file calls, with every read of one file failing as a disk error would.
class UnreadableFile : public FileOps {
  public:
    explicit UnreadableFile(std::string path) : path_(std::move(path)) {}
    ReadStatus ReadAll(const std::string& path, std::size_t maxBytes, std::string& out,
                       std::string& error) override {
        if (path != path_) return FileOps::ReadAll(path, maxBytes, out, error);
        error = "cannot read " + path + ": Input/output error";
        return ReadStatus::Failed;
    }

  private:
    std::string path_;
};

// UTF-16LE with its byte-order mark, as an editor's "save as Unicode" leaves a file.
std::string Utf16Copy(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char c : utf8.substr(kBom.size())) out += {c, '\0'};
    return out;
}

// A player's SAVE1 damaged in each of the ways files get damaged: it loads as the last good copy when one is
// kept and as first-run values when none is, and the next save keeps its bytes beside it before replacing it.
TEST_F(DataContainerTest, ADamagedFileIsKeptAndItsLastGoodCopyLoads) {
    const std::string text = R"({"fireBallLVL":2,"fireBallStar":1,"fireBallAmount":3,"anchorAmount":4,)"
                             R"("shellAmount":5,"pearlAmount":40,"backgroundUnlocked":[1,6]})";
    struct Case {
        const char* name;
        std::string bytes; // what the damaged file holds
        bool unreadable = false;
    };
    const std::string good = SaveFileFormat::Encode(text);
    std::string real = text;
    real.replace(real.find("\"shellAmount\":5"), 15, "\"shellAmount\":1234.0");
    const Case cases[] = {
        {"one stray byte after the literal", good + "x"},
        {"a doubled byte-order mark", kBom + good},
        {"a UTF-16 copy", Utf16Copy(good)},
        {"the last byte cut off", good.substr(0, good.size() - 1)},
        {"1234.0 for a whole number", SaveFileFormat::Encode(real)},
        {"a file that cannot be read", good, true},
    };
    for (const Case& c : cases) {
        for (bool copy : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (copy ? ", with" : ", without") << " a good copy");
            test::TempFolder folder;
            SaveFileStore::Shared().SetFolder(folder.Path());
            DataContainer& before = StartApp();
            before.PearlAmount(40);
            before.ShellAmount(5);
            before.BackgroundUnlocked() = {1, 6};
            before.FireBallLVL(2), before.FireBallStar(1), before.FireBallAmount(3), before.AnchorAmount(4);
            before.Save1ValuesChanged();
            ASSERT_EQ(folder.ReadFile("SAVE1"), good);
            if (!copy) std::filesystem::remove(folder / "SAVE1.backup");
            folder.WriteFile("SAVE1", c.bytes);

            UnreadableFile ops(folder / "SAVE1");
            if (c.unreadable) SaveFileStore::Shared().SetFileOps(&ops);
            Log::Clear();
            DataContainer& d = StartApp();
            EXPECT_TRUE(Log::Contains("SAVE1", LogLevel::Error));
            EXPECT_EQ(d.PearlAmount(), copy ? 40 : 0);
            EXPECT_EQ(d.BackgroundUnlocked(),
                      (copy ? std::vector<std::int32_t>{1, 6} : std::vector<std::int32_t>{1}));

            d.PearlAmount(41);
            d.Save1ValuesChanged();
            SaveFileStore::Shared().SetFileOps(nullptr);
            EXPECT_EQ(folder.ReadFile("SAVE1.damaged-1"), c.bytes) << "the damaged bytes are still there";
            EXPECT_EQ(StartApp().PearlAmount(), 41);
            EXPECT_EQ(folder.ReadFile("SAVE1.backup"), folder.ReadFile("SAVE1"));
        }
    }
    SaveFileStore::Shared().SetFolder(dir.Path());
}

// A record that went missing (deleted, or a link to a drive that is not mounted) while its last good copy is
// still there: the copy loads, and the next save writes the player's values, not first-run ones over both.
TEST_F(DataContainerTest, AMissingRecordLoadsItsLastGoodCopyAndTheNextSaveKeepsIt) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> lose;
    } cases[] = {
        {"deleted", [](const fs::path& f) { fs::remove(f); }},
        {"a link to a place that is not there",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_symlink(f.parent_path() / "unmounted/SAVE", f);
         }},
    };
    for (const Case& c : cases) {
        for (const char* id : {"SAVE1", "SAVE2"}) {
            SCOPED_TRACE(testing::Message() << id << " " << c.name);
            test::TempFolder folder;
            SaveFileStore::Shared().SetFolder(folder.Path());
            DataContainer& before = StartApp();
            before.ShellAmount(913);
            before.PlayerHighScore(825);
            before.PlayerPlayedCounter(6);
            before.Save1ValuesChanged();
            before.Save2ValuesChanged();
            c.lose(folder / id);

            DataContainer& d = StartApp();
            EXPECT_EQ(d.ShellAmount(), 913);
            EXPECT_EQ(d.PlayerHighScore(), 825);
            EXPECT_EQ(d.PlayerPlayedCounter(), 6);
            d.PlayerPlayedCounter(7);
            d.Save1ValuesChanged();
            d.Save2ValuesChanged();
            const Values again = Read(StartApp());
            EXPECT_EQ(again.shells, 913);
            EXPECT_EQ(again.high, 825);
            EXPECT_EQ(again.played, 7);
            EXPECT_EQ(folder.ReadFile(std::string(id) + ".backup"), folder.ReadFile(id));
        }
    }
    SaveFileStore::Shared().SetFolder(dir.Path());
    // A first run has no copy, and stays a first run.
    EXPECT_EQ(Read(StartApp()), kFirstRun);
}

// DAILY: the day's one scored game. Its bytes round-trip, a later day is never replaced by an earlier one
// (a clock set back), and a damaged record reads as no result: its bytes are kept at the next save.
TEST_F(DataContainerTest, TheDailyResultRoundTripsAndNeverGoesBackToAnEarlierDay) {
    DataContainer& d = StartApp();
    EXPECT_EQ(d.Daily().day, 0);
    EXPECT_FALSE(d.DailyPractice(1)) << "no daily game scored yet";
    EXPECT_FALSE(Log::Contains("DAILY", LogLevel::Warning)) << "no record yet is the usual case";
    EXPECT_TRUE(d.SaveDailyResult(4, 57));
    d.SaveDailyLink(4, "https://example.org/#g1.AAAA");
    d.SaveDailyLink(4, "https://example.org/#g1.BBBB"); // the first link made stays the day's
    EXPECT_EQ(dir.ReadFile("DAILY"),
              kBom + R"("{\"day\":4,\"score\":57,\"link\":\"https://example.org/#g1.AAAA\"}")");

    DataContainer& again = StartApp();
    EXPECT_EQ(again.Daily().day, 4);
    EXPECT_EQ(again.Daily().score, 57);
    EXPECT_EQ(again.Daily().link, "https://example.org/#g1.AAAA");
    struct Day {
        std::uint32_t day;
        bool practice;
    } days[] = {{0, true}, {3, true}, {4, true}, {5, false}};
    for (const Day& c : days) EXPECT_EQ(again.DailyPractice(c.day), c.practice) << "day " << c.day;

    const std::string kept = dir.ReadFile("DAILY");
    EXPECT_FALSE(again.SaveDailyResult(3, 99)) << "an earlier day's game over a later day's result";
    EXPECT_FALSE(again.SaveDailyResult(DailyObject::kLastDay + 1, 99));
    again.SaveDailyLink(5, "https://example.org/#g1.CCCC"); // not the day it holds
    EXPECT_EQ(dir.ReadFile("DAILY"), kept);
}

TEST_F(DataContainerTest, ADamagedDailyRecordReadsAsNoResultAndIsKept) {
    const std::string longLink(DailyObject::kLinkLimit + 1, 'a');
    const char* cases[] = {
        R"({"day":-1,"score":5})",         R"({"day":36501,"score":5})", R"({"day":4,"score":-5})",
        R"({"day":4,"score":5,"link":7})", R"({"day":4.5,"score":5})",   R"({})",
        R"({"selectedBackground":3})",
    };
    std::vector<std::string> texts(std::begin(cases), std::end(cases));
    texts.push_back(R"({"day":4,"score":5,"link":")" + longLink + R"("})");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        test::TempFolder folder;
        SaveFileStore::Shared().SetFolder(folder.Path());
        const std::string bytes = SaveFileFormat::Encode(text);
        folder.WriteFile("DAILY", bytes);
        Log::Clear();
        DataContainer& d = StartApp();
        EXPECT_TRUE(Log::Contains("DAILY", LogLevel::Error));
        EXPECT_EQ(d.Daily().day, 0);
        EXPECT_FALSE(d.DailyPractice(4)) << "a damaged record takes no day from the player";
        EXPECT_TRUE(d.SaveDailyResult(4, 12));
        EXPECT_EQ(folder.ReadFile("DAILY.damaged-1"), bytes);
        EXPECT_EQ(StartApp().Daily().score, 12);
    }
    SaveFileStore::Shared().SetFolder(dir.Path());
}

// A text that parses as an object but holds none of its record's fields (`{}`, or another record's fields put
// under its name) is damaged: its bytes are kept beside it, and the last good copy loads.
TEST_F(DataContainerTest, ARecordWithNoneOfItsFieldsIsDamaged) {
    struct Case {
        const char* id;
        std::string payload;
    } cases[] = {
        {"SAVE1", "{}"},
        {"SAVE1", R"({"playerLastScore":380,"playerHighScore":380,"playerPlayedCounter":1})"},
        {"SAVE2", "{}"},
        {"SAVE2", R"({"fireBallLVL":1,"shellAmount":197,"backgroundUnlocked":[1]})"},
        {"SETTING", R"({"selectedBackground":3})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.payload);
        test::TempFolder folder;
        SaveFileStore::Shared().SetFolder(folder.Path());
        DataContainer& before = StartApp();
        before.ShellAmount(913);
        before.PlayerHighScore(825);
        before.Music(false);
        before.Save1ValuesChanged();
        before.Save2ValuesChanged();
        before.SaveSetting();
        const std::string damaged = SaveFileFormat::Encode(c.payload);
        folder.WriteFile(c.id, damaged);

        Log::Clear();
        DataContainer& d = StartApp();
        EXPECT_TRUE(Log::Contains(c.id, LogLevel::Error));
        EXPECT_EQ(d.ShellAmount(), 913);
        EXPECT_EQ(d.PlayerHighScore(), 825);
        EXPECT_FALSE(d.Music());
        d.Save1ValuesChanged();
        d.Save2ValuesChanged();
        d.SaveSetting();
        EXPECT_EQ(folder.ReadFile(std::string(c.id) + ".damaged-1"), damaged);
    }
    SaveFileStore::Shared().SetFolder(dir.Path());
}

} // namespace
} // namespace tp
