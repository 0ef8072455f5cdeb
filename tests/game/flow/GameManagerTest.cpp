// The game manager and the game-over panels, in the real play scene.
#include "game/flow/GameManager.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/AppLifecycle.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/ball/BallControler.hpp"
#include "game/core/GameEvents.hpp"
#include "game/flow/GameOverHandeler.hpp"
#include "tests/game/PlayGame.hpp"
#include "tests/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

namespace tp {
namespace {

using test::PlayGame;

GameManager& Manager(PlayGame& g) {
    return g.Get<GameManager>("GameManager");
}

void GameOver(PlayGame& g) {
    GameEvents::current->GameoverActivated();
}

// The labels' texts and sizes, frame by frame.
struct Recorder {
    std::vector<std::string> shown;
    void Note(const std::string& text) {
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
};

TEST(GameManagerTest, TheStartZeroesTheScoreCountsTheGameAndShowsTheStock) {
    PlayGame g([](DataContainer& d) {
        d.PlayerHighScore(41);
        d.PearlAmount(12);
        d.AnchorAmount(3);
        d.FireBallAmount(4);
        d.FireBallLVL(2);
        d.PlayerPlayedCounter(9);
        d.selectedBackground = 7;
    });
    GameManager& gm = Manager(g);
    EXPECT_EQ(gm.Score(), 0);
    EXPECT_EQ(gm.Shell(), 0);
    EXPECT_EQ(g.Get<Text>("ScoreText").text, "0");
    EXPECT_EQ(g.Get<Text>("BestScoreText").text, "41");
    EXPECT_EQ(g.Get<Text>("PearlText").text, "12");
    EXPECT_EQ(g.Get<Text>("AnchorButton/Badge/Count").text, "3");
    EXPECT_EQ(g.Get<Text>("FireBallButton/Badge/Count").text, "4");
    EXPECT_EQ(g.Get<Image>("FireBallButton/Icon").sprite, Sprite::Find("fireball_2"));
    EXPECT_EQ(g.Get<SpriteRenderer>("Background").sprite, Sprite::Find("background_7"));
    EXPECT_EQ(gm.backgroundSprites.size(), 12u);
    EXPECT_EQ(g.data().PlayerPlayedCounter(), 10);
    EXPECT_EQ(g.File("SAVE2").substr(3),
              R"("{\"playerLastScore\":0,\"playerHighScore\":41,\"playerPlayedCounter\":10}")");
    ASSERT_TRUE(gm.bounceMatterial);
    EXPECT_EQ(gm.bounceMatterial, g.Get<BallControler>("Ball").bounceMaterial);
    EXPECT_FLOAT_EQ(gm.bounceMatterial->bounciness(), 0.57f);
}

TEST(GameManagerTest, AFireballLevelOutsideOneToThreeKeepsTheButtonsPicture) {
    PlayGame g([](DataContainer& d) { d.FireBallLVL(5); });
    EXPECT_EQ(g.Get<Image>("FireBallButton/Icon").sprite, Sprite::Find("fireball_1"));
}

// A change of the score or the shells pulses its label: at once much larger, then shrinking every frame,
// never below its resting size, and back at rest within a third of a second, in steps small enough to read
// as a movement.
TEST(GameManagerTest, ScoreAndShellChangesPulseTheirLabels) {
    PlayGame g;
    GameManager& gm = Manager(g);
    g.engine->RunFor(1);
    // The start's own pulse, of the score set to 0, ended on the size the scene gives both labels (the
    // shells' has not pulsed yet).
    EXPECT_EQ(g.Get<Text>("ScoreText").fontSize, g.Get<Text>("ShellText").fontSize);
    struct Case {
        const char* label;
        std::function<void()> change;
        const char* shows;
    };
    const Case cases[] = {{"ScoreText", [&] { gm.Score(gm.Score() + 1); }, "1"},
                          {"ShellText", [&] { gm.Shell(gm.Shell() + 1); }, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& label = g.Get<Text>(c.label);
        const float rest = label.fontSize; // the size the scene sets
        c.change();
        EXPECT_EQ(label.text, c.shows);
        const float peak = label.fontSize;
        EXPECT_GE(peak, rest * 1.2f) << "a pulse the eye catches";
        std::vector<float> sizes{peak};
        for (int f = 0; f < 60; ++f) {
            g.engine->Step();
            sizes.push_back(label.fontSize);
        }
        for (std::size_t f = 1; f < sizes.size(); ++f) {
            EXPECT_LE(sizes[f], sizes[f - 1]) << "grew again at frame " << f;
            EXPECT_GE(sizes[f], rest) << "below its rest at frame " << f;
            EXPECT_LE(sizes[f - 1] - sizes[f], (peak - rest) / 5) << "a jump at frame " << f;
        }
        EXPECT_EQ(sizes[20], rest) << "at rest a third of a second later";
        EXPECT_EQ(sizes.back(), rest);
    }
}

TEST(GameManagerTest, TwoBubblesAtTheCeilingEndTheGameOnce) {
    PlayGame g([](DataContainer& d) { d.ShellAmount(5); });
    GameManager& gm = Manager(g);
    gm.Score(3);
    gm.Shell(2);
    g.engine->RunFor(0.5);
    ASSERT_FALSE(g.engine->FindGameObjectsWithTag("Bubble").empty()) << "the first row is in the field";
    // Two bubbles reach the ceiling a quarter of a second apart.
    Vec3 ceiling = g.engine->FindWithTag("TopWall")->transform().position();
    const Template* bubble = Resources::Load("Prefab/normalBubble");
    Instantiate(bubble, ceiling + Vec3{-10, 0, 0});
    g.engine->RunFor(0.25);
    Instantiate(bubble, ceiling + Vec3{10, 0, 0});
    g.engine->RunFor(2);
    EXPECT_EQ(PlayGame::Count("game_over"), 2) << "the ceiling raises once per bubble";
    EXPECT_EQ(PlayGame::Count("game_end"), 1);
    EXPECT_EQ(g.data().ShellAmount(), 7) << "the game's shells are added once";
    EXPECT_TRUE(g.engine->FindGameObjectsWithTag("Bubble").empty()) << "the field is cleared";
    EXPECT_TRUE(g.Object("GameOverBest").activeSelf()) << "3 is above the first game's best of 0";
}

// Shells still flying when the results are stored (released just before the last round, or stretched
// by long frames, which the engine clamps at 0.1 s) land at once: the counter, the tally and the store agree.
TEST(GameManagerTest, ShellsStillOnTheirWayWhenTheGameEndsAreStoredAsShown) {
    PlayGame g([](DataContainer& d) { d.ShellAmount(5); });
    GameManager& gm = Manager(g);
    gm.Score(3);
    gm.Shell(2);
    auto stall = [&](double seconds) { // frames of a busy phone: 0.25 s each, clamped to 0.1
        for (double t = 0; t < seconds; t += 0.1) g.engine->Frame(0.25);
    };
    const Template* shell = Resources::Load("Prefab/shell");
    Instantiate(Resources::Load("Prefab/normalBubble"),
                g.engine->FindWithTag("TopWall")->transform().position());
    stall(0.4);
    Instantiate(shell, {-20, -50, 0}); // lands 1.2 s on: after the 1.5 s to the game's end
    stall(0.5);
    Instantiate(shell, {20, -50, 0});
    stall(0.4);
    ASSERT_EQ(PlayGame::Count("game_end"), 0);
    stall(4);
    ASSERT_EQ(PlayGame::Count("game_end"), 1);
    EXPECT_EQ(gm.Shell(), 4);
    EXPECT_EQ(g.Get<Text>("ShellText").text, "4");
    EXPECT_EQ(g.Get<Text>("GameOverBest/Panel/ShellRow/Shell").text, "4");
    EXPECT_EQ(g.data().ShellAmount(), 9);
    EXPECT_NE(g.File("SAVE1").find(R"(\"shellAmount\":9)"), std::string::npos);
}

TEST(GameManagerTest, TheBestPanelOnlyForAScoreAboveTheBest) {
    struct Case {
        int best, score;
        const char* panel;
        int bestAfter;
    };
    for (Case c : {Case{0, 0, "GameOverNormal", 0}, Case{5, 5, "GameOverNormal", 5},
                   Case{5, 4, "GameOverNormal", 5}, Case{5, 6, "GameOverBest", 6}}) {
        PlayGame g([&](DataContainer& d) { d.PlayerHighScore(c.best); });
        Manager(g).Score(c.score);
        GameOver(g);
        const char* other = std::string(c.panel) == "GameOverBest" ? "GameOverNormal" : "GameOverBest";
        EXPECT_TRUE(g.Object(c.panel).activeSelf()) << c.best << " " << c.score;
        EXPECT_FALSE(g.Object(other).activeSelf()) << c.best << " " << c.score;
        EXPECT_EQ(g.data().PlayerHighScore(), c.bestAfter);
        EXPECT_EQ(g.data().PlayerLastScore(), c.score);
    }
}

TEST(GameManagerTest, ShellsReachTheStoreOnlyAtGameOverSavedWithSave1ThenSave2) {
    PlayGame g([](DataContainer& d) { d.ShellAmount(10); });
    GameManager& gm = Manager(g);
    for (int i = 0; i < 3; ++i) gm.Shell(gm.Shell() + 1);
    g.engine->Step(30);
    EXPECT_EQ(g.data().ShellAmount(), 10);
    EXPECT_FALSE(g.HasFile("SAVE1"));
    std::size_t saves = Trace::Parsed("save_written").size();
    GameOver(g);
    auto written = Trace::Parsed("save_written");
    ASSERT_EQ(written.size(), saves + 2);
    EXPECT_EQ(written[saves]["id"], "SAVE1");
    EXPECT_EQ(written[saves + 1]["id"], "SAVE2");
    EXPECT_NE(g.File("SAVE1").find(R"(\"shellAmount\":13)"), std::string::npos);
    EXPECT_EQ(g.Get<Text>("GameOverNormal/Panel/ShellRow/Shell").text, "0")
        << "saved before the tally shows anything";
}

// A hand-edited save at the top of the range: counting the game and adding its shells stay there (adding one
// was undefined behaviour, and a negative count in a release build).
TEST(GameManagerTest, CountsAtTheTopOfTheirRangeStayThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    PlayGame g([](DataContainer& d) {
        d.PlayerPlayedCounter(kMax);
        d.ShellAmount(kMax - 1);
    });
    EXPECT_EQ(g.data().PlayerPlayedCounter(), kMax);
    Manager(g).Shell(5);
    GameOver(g);
    EXPECT_EQ(g.data().ShellAmount(), kMax);
    EXPECT_NE(g.File("SAVE1").find(R"(\"shellAmount\":2147483647)"), std::string::npos);
    EXPECT_NE(g.File("SAVE2").find(R"(\"playerPlayedCounter\":2147483647)"), std::string::npos);
}

TEST(GameManagerTest, ThePanelPlaysItsSoundOnlyWithSoundOn) {
    for (bool sound : {true, false}) {
        for (bool best : {true, false}) {
            PlayGame g([&](DataContainer& d) { d.Sound(sound); });
            Manager(g).Score(best ? 1 : 0);
            GameOver(g);
            g.engine->Step();
            const char* panel = best ? "GameOverBest" : "GameOverNormal";
            EXPECT_EQ(g.Get<AudioSource>(panel).isPlaying(), sound) << panel << " sound " << sound;
        }
    }
}

TEST(GameManagerTest, TheBannerIsAskedForOnlyWithAdvertisementsOn) {
    for (bool ads : {true, false}) {
        auto owned = std::make_unique<NullAdNetwork>();
        NullAdNetwork& net = *owned;
        AdNetwork::Set(std::move(owned));
        {
            PlayGame g([&](DataContainer& d) { d.ShowAds(ads); });
            EXPECT_EQ(net.bannerLoads, ads ? 1 : 0);
            EXPECT_EQ(net.onBannerLoaded.Count(), ads ? 1u : 0u);
            EXPECT_EQ(net.onBannerLoadFailed.Count(), ads ? 1u : 0u);
            if (ads) {
                net.onBannerLoadFailed.Emit(AdError{3, "no fill"});
                EXPECT_EQ(net.bannerLoads, 2) << "a failed banner is asked for again at once";
            }
        }
        EXPECT_EQ(net.onBannerLoaded.Count(), 0u) << "the handlers go with the game manager";
        AdNetwork::Set(nullptr);
    }
}

// The tally on the panel the game over shows, to the back button and a new game.
TEST(GameOverTallyTest, CountsTheScoreThenTheShellsThenFreesTheBackButton) {
    PlayGame g([](DataContainer& d) { d.PlayerHighScore(100); });
    GameManager& gm = Manager(g);
    gm.Score(5);
    gm.Shell(2);
    GameOver(g);
    auto& score = g.Get<Text>("GameOverNormal/Panel/ScoreRow/Score");
    auto& shell = g.Get<Text>("GameOverNormal/Panel/ShellRow/Shell");
    auto& back = g.Get<Button>("GameOverNormal/Panel/BackButton");
    Recorder scores, shells;
    bool shellBeforeLastScore = false, backWithoutLabels = false;
    for (int f = 0; f < 120 && !back.interactable; ++f) {
        g.engine->Step();
        bool labels = g.Object("GameOverNormal/Panel/ScoreRow").activeSelf();
        // Before the labels the panel would show a lone button at its side.
        if ((g.engine->Module<UiSystem>().ScreenRect(back.gameObject()).width() > 0) != labels)
            backWithoutLabels = true;
        if (labels) scores.Note(score.text);
        if (g.Object("GameOverNormal/Panel/ShellRow").activeSelf()) shells.Note(shell.text);
        if (score.text != "5" && shell.text != "0") shellBeforeLastScore = true;
        if (!back.interactable) { EXPECT_EQ(PlayGame::Count("tally_done"), 0) << "frame " << f; }
    }
    EXPECT_TRUE(back.interactable);
    EXPECT_EQ(scores.shown, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(shells.shown, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FALSE(shellBeforeLastScore);
    EXPECT_FALSE(backWithoutLabels) << "the back button shows with the labels, not before";
    auto done = Trace::Parsed("tally_done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["panel"], "GameOverNormal");

    // The way back: the menu, through the preloader the ceiling wakes at game over.
    g.Object("SceneLoaderUi").SetActive(true);
    g.engine->Step();
    back.Press();
    g.engine->Step();
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 0);
    EXPECT_EQ(g.AnyObject("GameOverNormal"), nullptr);
}

TEST(GameOverTallyTest, ScoreZeroAndNoShellsShowZerosAndFreeTheButton) {
    PlayGame g;
    GameOver(g);
    g.Object("SceneLoaderUi").SetActive(true); // the way back, as the ceiling wakes it
    auto& back = g.Get<Button>("GameOverNormal/Panel/BackButton");
    EXPECT_FALSE(back.interactable);
    // The panel comes up after a pause; a press as soon as it shows meets the button still locked.
    for (int f = 0; f < 120 && g.ScreenRect("GameOverNormal/Panel/BackButton").width() == 0; ++f)
        g.engine->Step();
    ASSERT_FALSE(back.interactable) << "the tally of nothing still takes its frames";
    g.Press("GameOverNormal/Panel/BackButton");
    g.engine->Step();
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1) << "the back button does nothing while the tally runs";
    g.engine->RunFor(1.1);
    EXPECT_EQ(g.Get<Text>("GameOverNormal/Panel/ScoreRow/Score").text, "0");
    EXPECT_EQ(g.Get<Text>("GameOverNormal/Panel/ShellRow/Shell").text, "0");
    EXPECT_TRUE(back.interactable);
}

// A long tally hurried by a tap ends as the full count ends: labels, pictures, button, trace, saves.
TEST(GameOverTallyTest, ATapOnThePanelFinishesBothCountsAsTheirOwnEndWould) {
    struct End {
        std::string score, shell, save1, save2;
        bool pictures, pressable;
        Trace::Fields done;
    };
    auto play = [](bool hurry, double tapAfter) {
        // Taught already: the game over here comes without the ceiling, so the tap also reaches the
        // waiting ball, and a first launch would save that the aiming hint has gone.
        PlayGame g([](DataContainer& d) {
            d.PlayerHighScore(2000);
            d.AimHintSeen(true);
        });
        Manager(g).Score(1000);
        Manager(g).Shell(83);
        GameOver(g);
        const int saves = int(Trace::Parsed("save_written").size());
        auto& back = g.Get<Button>("GameOverNormal/Panel/BackButton");
        if (hurry) {
            g.engine->RunFor(tapAfter);
            EXPECT_FALSE(back.interactable);
            g.Press("GameOverNormal/Panel");
        } else {
            for (int f = 0; f < 60 * 60 && !back.interactable; ++f) g.engine->Step();
        }
        EXPECT_TRUE(back.interactable);
        EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1) << "the tap that hurries presses nothing";
        EXPECT_EQ(int(Trace::Parsed("save_written").size()), saves) << "the tally saves nothing";
        auto done = Trace::Parsed("tally_done");
        EXPECT_EQ(done.size(), 1u);
        for (auto& d : done) d.erase("frame"), d.erase("t"); // when differs, by design
        g.engine->Step(5);
        return End{g.Get<Text>("GameOverNormal/Panel/ScoreRow/Score").text,
                   g.Get<Text>("GameOverNormal/Panel/ShellRow/Shell").text,
                   g.File("SAVE1"),
                   g.File("SAVE2"),
                   g.Object("GameOverNormal/Panel/ScoreRow").activeSelf() &&
                       g.Object("GameOverNormal/Panel/ShellRow").activeSelf(),
                   back.interactable,
                   done.empty() ? Trace::Fields() : done[0]};
    };
    End full = play(false, 0);
    EXPECT_EQ(full.score, "1000");
    EXPECT_EQ(full.shell, "83");
    for (double at : {0.5, 3.0, 35.0}) { // before the count, in the score count, in the shell count
        SCOPED_TRACE(at);
        End hurried = play(true, at);
        EXPECT_EQ(hurried.score, full.score);
        EXPECT_EQ(hurried.shell, full.shell);
        EXPECT_EQ(hurried.save1, full.save1);
        EXPECT_EQ(hurried.save2, full.save2);
        EXPECT_TRUE(hurried.pictures);
        EXPECT_TRUE(hurried.pressable);
        EXPECT_EQ(hurried.done, full.done);
    }
}

TEST(GameOverTallyTest, AFingerStillDownFromTheGameDoesNotHurryIt) {
    PlayGame g;
    Manager(g).Score(300);
    auto& in = g.engine->Module<Input>();
    Vec2 at{float(g.engine->screenWidth()) / 2, float(g.engine->screenHeight()) / 3};
    in.Down(0, at);
    g.engine->Step();
    GameOver(g);
    g.engine->RunFor(1.5);
    in.Up(0, at);
    g.engine->Step(2);
    EXPECT_FALSE(g.Get<GameOverHandeler>("GameOverNormal").done);
    EXPECT_EQ(PlayGame::Count("tally_hurried"), 0);
}

// The folder's records as they stand after each file the store puts in place: what a kill -9 or a power cut
// at that moment would leave.
class FolderAtEachWrite : public FileOps {
  public:
    using Records = std::map<std::string, std::string>;
    explicit FolderAtEachWrite(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        if (!FileOps::Rename(from, to, error)) return false;
        Records now;
        for (const char* id : {"SAVE1", "SAVE2", "PLAYING"})
            if (std::ifstream in(folder_ / id, std::ios::binary); in)
                now[id] = std::string(std::istreambuf_iterator<char>(in), {});
        if (states.empty() || states.back() != now) states.push_back(now);
        return true;
    }
    std::vector<Records> states;

  private:
    std::filesystem::path folder_;
};

// What the next start holds after a cut that left these records.
struct Restarted {
    int shells, last, high;
};
Restarted RestartOn(const FolderAtEachWrite::Records& records) {
    test::TempFolder folder;
    for (const auto& [id, bytes] : records) folder.WriteFile(id, bytes);
    const std::string old = SaveFileStore::Shared().Folder();
    SaveFileStore::Shared().SetFolder(folder.Path());
    Restarted r{};
    {
        Engine engine;
        engine.activeScene().Create("DataContainer").AddComponent<DataContainer>();
        engine.Step();
        const DataContainer& d = *DataContainer::instance;
        r = {d.ShellAmount(), d.PlayerLastScore(), d.PlayerHighScore()};
    }
    SaveFileStore::Shared().SetFolder(old);
    return r;
}

// A game is kept at every round's end, so a cut at any moment keeps at least what was counted then, and a
// cut while its results are written neither loses nor doubles them.
TEST(GameManagerTest, ACutAtAnyMomentKeepsTheGameUpToItsLastRoundEndAndNeverCountsTwice) {
    std::vector<FolderAtEachWrite::Records> states;
    std::string save1, save2;
    {
        PlayGame g([](DataContainer& d) {
            d.ShellAmount(10);
            d.PlayerHighScore(4);
            d.Save1ValuesChanged();
            d.Save2ValuesChanged();
        });
        FolderAtEachWrite ops(g.dir.Path());
        SaveFileStore::Shared().SetFileOps(&ops);
        GameManager& gm = Manager(g);
        gm.Score(3);
        gm.Shell(2);
        EXPECT_FALSE(g.HasFile("PLAYING")) << "nothing is kept before a round has ended";
        GameEvents::current->GeneratBubble(); // round 1 ends: score 3, 2 shells
        gm.Score(6);
        gm.Shell(5);
        g.engine->Module<AppLifecycle>().Leaving(); // the page hidden in the back-forward cache: 5 shells in
        gm.Score(7);
        gm.Shell(6);
        GameEvents::current->GeneratBubble(); // round 2 ends: score 7, 6 shells
        gm.Score(9);
        gm.Shell(8);
        GameOver(g); // score 9, 8 shells
        SaveFileStore::Shared().SetFileOps(nullptr);
        states = ops.states;
        save1 = g.File("SAVE1"), save2 = g.File("SAVE2");
    }
    // Each state's last PLAYING and SAVE1 tell which step it follows.
    std::vector<std::string> got;
    for (const auto& st : states) {
        Restarted r = RestartOn(st);
        got.push_back(std::to_string(r.shells) + "/" + std::to_string(r.last) + "/" + std::to_string(r.high));
    }
    // Round 1, the leaving's four writes, round 2, the game over's four.
    const std::vector<std::string> want = {
        "12/3/4",                               // round 1 kept
        "15/6/6", "15/6/6", "15/6/6", "15/6/6", // leaving: PLAYING moving, SAVE1, SAVE2, PLAYING
        "16/7/7",                               // round 2 kept: 5 credited, 1 owed
        "18/9/9", "18/9/9", "18/9/9", "18/9/9", // game over: the same four
    };
    EXPECT_EQ(got, want);
    // After the game over the next start changes nothing, and SAVE1 and SAVE2 are what they always were.
    EXPECT_EQ(states.back().at("SAVE1"), save1);
    EXPECT_EQ(states.back().at("SAVE2"), save2);
    EXPECT_NE(save1.find(R"(\"shellAmount\":18)"), std::string::npos);
}

// Leaving the program mid-game (window closed, SIGTERM, pagehide) stores what a game over would, once.
TEST(GameManagerTest, LeavingMidGameStoresTheResultsOnceAndAGameOverLaterAddsOnlyWhatIsNew) {
    auto setup = [](DataContainer& d) {
        d.PlayerHighScore(4);
        d.ShellAmount(10);
    };
    std::string save1, save2;
    {
        PlayGame over(setup);
        Manager(over).Score(7);
        Manager(over).Shell(3);
        GameOver(over);
        save1 = over.File("SAVE1"), save2 = over.File("SAVE2");
    }
    PlayGame g(setup);
    GameManager& gm = Manager(g);
    gm.Score(7);
    gm.Shell(3);
    auto& app = g.engine->Module<AppLifecycle>();
    app.Leaving();
    EXPECT_EQ(g.File("SAVE1"), save1) << "as the game over leaves it";
    EXPECT_EQ(g.File("SAVE2"), save2);
    app.Leaving();
    EXPECT_EQ(g.data().ShellAmount(), 13) << "once";
    EXPECT_EQ(PlayGame::Count("game_left"), 2);

    // The page came back (back-forward cache) and the game went on to its end.
    gm.Score(9);
    gm.Shell(5);
    const int saves = int(Trace::Parsed("save_written").size());
    GameOver(g);
    EXPECT_EQ(g.data().ShellAmount(), 15) << "only the two shells won since";
    EXPECT_EQ(g.data().PlayerLastScore(), 9);
    EXPECT_EQ(g.data().PlayerHighScore(), 9);
    EXPECT_TRUE(g.Object("GameOverBest").activeSelf()) << "beats the best the game began with";
    EXPECT_EQ(int(Trace::Parsed("save_written").size()), saves + 2);
    app.Leaving(); // after the game over: stored already
    EXPECT_EQ(int(Trace::Parsed("save_written").size()), saves + 2);
    EXPECT_EQ(g.data().PlayerPlayedCounter(), 1);
}

TEST(GameManagerTest, HidingDuringAGameStoresNothing) {
    PlayGame g;
    Manager(g).Score(5);
    Manager(g).Shell(2);
    const int saves = int(Trace::Parsed("save_written").size());
    g.engine->Module<Input>().Hidden();
    g.engine->Step(3);
    EXPECT_TRUE(g.engine->paused());
    EXPECT_EQ(int(Trace::Parsed("save_written").size()), saves);
    EXPECT_EQ(g.data().ShellAmount(), 0);
}

// A first game: real launches at the nearest bubble until 7 have burst, then a bubble set at the
// ceiling ends it. The files are those the game's first player leaves behind.
TEST(FirstGameTest, ScoreSevenAndNoShellsLeaveTheExampleFilesByteForByte) {
    PlayGame g({}, {}, 48); // a seed whose shots burst exactly seven bubbles and release no shell
    GameManager& gm = Manager(g);
    auto& ball = g.Get<BallControler>("Ball");
    auto& in = g.engine->Module<Input>();
    Camera* cam = Camera::main();
    for (int shot = 0; shot < 40 && gm.Score() < 7; ++shot) {
        while (!ball.touchAllowed && g.engine->clock().Now() < 300) g.engine->Step();
        g.engine->Step(2);
        // Aim at the bubble nearest to the ball, from a finger below the interface band.
        Vec3 home = g.Object("Ball").transform().position(), target{};
        float best = 1e9f;
        for (GameObject* b : g.engine->FindGameObjectsWithTag("Bubble")) {
            Vec3 p = b->transform().position();
            float d = (p.x - home.x) * (p.x - home.x) + (p.y - home.y) * (p.y - home.y);
            if (d < best) best = d, target = p;
        }
        ASSERT_LT(best, 1e9f) << "no bubble to aim at";
        Vec3 finger = home + (target - home) * (30 / std::sqrt(best));
        Vec3 at = cam->WorldToScreenPoint(finger);
        in.Down(0, {at.x, at.y});
        g.engine->Step();
        in.Move(0, {at.x + 1, at.y}); // a moved finger launches at full strength
        g.engine->Step();
        in.Up(0, {at.x + 1, at.y});
        g.engine->Step();
        while (PlayGame::Count("ball_home") <= shot && g.engine->clock().Now() < 300) g.engine->Step();
    }
    ASSERT_EQ(gm.Score(), 7) << "this seed's shots burst seven bubbles";
    g.engine->RunFor(1);
    ASSERT_EQ(gm.Shell(), 0) << "this seed's bursts release no shell";

    GameObject& last = Instantiate(Resources::Load("Prefab/normalBubble"),
                                   g.engine->FindWithTag("TopWall")->transform().position());
    (void)last;
    g.engine->RunFor(2);
    ASSERT_EQ(PlayGame::Count("game_end"), 1);
    EXPECT_EQ(g.File("SAVE1"),
              "\xEF\xBB\xBF"
              R"("{\"fireBallLVL\":1,\"fireBallStar\":0,\"fireBallAmount\":0,)"
              R"(\"anchorAmount\":0,\"shellAmount\":0,\"pearlAmount\":0,\"backgroundUnlocked\":[1]}")");
    EXPECT_EQ(g.File("SAVE2"),
              "\xEF\xBB\xBF"
              R"("{\"playerLastScore\":7,\"playerHighScore\":7,\"playerPlayedCounter\":1}")");
    EXPECT_TRUE(g.Object("GameOverBest").activeSelf());
}

} // namespace
} // namespace tp
