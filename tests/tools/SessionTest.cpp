// The autoplayer's runs, records and replays, through RunSession as the command line runs them.
#include "tools/Session.hpp"
#include "engine/object/Scene.hpp"
#include "game/flow/GameManager.hpp"
#include "tests/game/PlayGame.hpp"
#include "tests/platform/TempFolder.hpp"
#include "tests/tools/BotRun.hpp"
#include "tools/Autoplayer.hpp"
#include "tools/RunRecord.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tp::test {
namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool SameGames(const std::vector<Autoplayer::GameResult>& a, const std::vector<Autoplayer::GameResult>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].score != b[i].score || a[i].rounds != b[i].rounds || a[i].level != b[i].level ||
            a[i].shells != b[i].shells || a[i].seconds != b[i].seconds)
            return false;
    return true;
}

TEST(Session, SeededBotPlaysWholeGamesTheSameEveryTime) {
    SessionResult a = RunSession(Bot(3, 2));
    SessionResult b = RunSession(Bot(3, 2));
    ASSERT_EQ(a.exitCode, 0) << a.error;
    ASSERT_EQ(a.games.size(), 2u);
    for (const auto& g : a.games) {
        EXPECT_GT(g.rounds, 3);
        EXPECT_GT(g.score, 0);
        EXPECT_GE(g.level, 1);
        EXPECT_GT(g.seconds, 5);
    }
    // Between the games the bonus was ready: a video watched to its end and a clam opened (closing the
    // video early would have left no prize draw to play).
    EXPECT_GE(a.bonuses, 1);
    EXPECT_TRUE(SameGames(a.games, b.games));
    EXPECT_EQ(a.bonuses, b.bonuses);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.frames, b.frames);
    // Another seed is another run.
    SessionResult c = RunSession(Bot(4, 2));
    EXPECT_NE(a.hash, c.hash);
}

TEST(Session, TheBotPlaysTheSameGameAtEveryDisplayRate) {
    // A slow display runs two ticks in some frames, a fast one none: the game, its length and its end
    // state are the ticks', whatever the frames.
    SessionResult ticks = RunSession(Bot(2, 1));
    ASSERT_EQ(ticks.exitCode, 0) << ticks.error;
    for (int fps : {30, 45, 60, 120, 144}) {
        SessionOptions o = Bot(2, 1);
        o.fps = fps;
        SessionResult r = RunSession(o);
        EXPECT_EQ(r.frames, ticks.frames) << fps << " fps";
        EXPECT_EQ(r.hash, ticks.hash) << fps << " fps";
        EXPECT_TRUE(SameGames(r.games, ticks.games)) << fps << " fps";
    }
}

TEST(Session, ReplayOfARecordEndsInTheSameStateFromTheRecordedSaves) {
    TempFolder dir;
    // A player with a history: the second run starts from the saves the first one left.
    SessionOptions first = Bot(21, 1);
    first.dataDir = dir / "data";
    first.writeDataDir = true;
    ASSERT_EQ(RunSession(first).exitCode, 0);
    SessionOptions rec = Bot(22, 1);
    rec.dataDir = dir / "data";
    rec.record = dir / "run.jsonl";
    rec.adInterval =
        0; // an interstitial before every game: the replay must take the interval from the record
    SessionResult recorded = RunSession(rec);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.error;

    std::string text = Read(dir / "run.jsonl");
    RunRecord parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(text, error)) << error;
    EXPECT_EQ(parsed.seed, 22u);
    EXPECT_EQ(parsed.adInterval, 0.0);
    EXPECT_TRUE(parsed.saves.count("SAVE2")) << "the saves the run started from travel with it";
    ASSERT_TRUE(parsed.endFrame);
    EXPECT_EQ(std::uint64_t(*parsed.endFrame), recorded.frames);
    EXPECT_GT(parsed.touches.entries().size(), 20u);

    SessionOptions play;
    play.replay = dir / "run.jsonl", play.quiet = true; // in a scratch folder: the saves come from the record
    SessionResult replayed = RunSession(play);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.hash, recorded.hash);
    // Drawn at a 30, 45, 90, 120 or 144 Hz display's rate, the same ticks run: the same game.
    for (int fps : {30, 45, 90, 120, 144}) {
        SessionOptions fast = play;
        fast.fps = fps;
        SessionResult r = RunSession(fast);
        EXPECT_EQ(r.frames, recorded.frames) << fps;
        EXPECT_EQ(r.hash, recorded.hash) << fps;
    }

    // One lift (the launch's aim) moved is a different game, and the hash shows it.
    std::size_t at = text.find("\"ended\", \"x\": ");
    ASSERT_NE(at, std::string::npos);
    at += std::string("\"ended\", \"x\": ").size();
    text.insert(at, "1");
    std::ofstream(dir / "changed.jsonl", std::ios::binary) << text;
    play.replay = dir / "changed.jsonl";
    SessionResult changed = RunSession(play);
    ASSERT_EQ(changed.exitCode, 0) << changed.error;
    EXPECT_NE(changed.hash, recorded.hash);
}

TEST(Session, BrokenReplayIsRefusedBeforeAnythingRuns) {
    TempFolder dir;
    dir.WriteFile("bad.jsonl", "{\"tidepop_record\": 1, \"seed\": 1}\n");
    SessionOptions o;
    o.replay = dir / "bad.jsonl", o.quiet = true;
    SessionResult r = RunSession(o);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.error.find("line 1"), std::string::npos) << r.error;
    o.replay = dir / "missing.jsonl";
    EXPECT_EQ(RunSession(o).exitCode, 2);
}

TEST(RunRecord, ReadsWhatItWritesAndRefusesBrokenFiles) {
    RunRecord r;
    r.seed = 99, r.screenWidth = 720, r.screenHeight = 1600, r.scene = 1, r.adInterval = 2.5;
    r.saves["SAVE1"] = "\xEF\xBB\xBF\"{\\\"a\\\":1}\"";
    std::string text = r.HeaderLine() + RunRecord::TouchLine(3, TouchPhase::Began, 0, 540.25f, 1500) +
                       RunRecord::TouchLine(5, TouchPhase::Moved, 2, 1.0f / 3, 2) +
                       RunRecord::TouchLine(6, TouchPhase::Ended, 0, 1, 2) + RunRecord::EndLine(9);
    RunRecord back;
    std::string error;
    ASSERT_TRUE(back.Parse(text, error)) << error;
    EXPECT_EQ(back.seed, 99u);
    EXPECT_EQ(back.screenWidth, 720);
    EXPECT_EQ(back.scene, 1);
    EXPECT_EQ(back.adInterval, 2.5);
    EXPECT_EQ(back.saves, r.saves);
    ASSERT_EQ(back.touches.entries().size(), 3u);
    EXPECT_EQ(back.touches.entries()[1].finger, 2);
    EXPECT_EQ(back.touches.entries()[1].position.x, 1.0f / 3) << "touches come back to the bit";
    EXPECT_EQ(back.endFrame, 9);

    const std::string head = "{\"tidepop_record\": 1, \"seed\": 1, \"screen\": [1080, 1920]}\n";
    const std::string touch = "{\"frame\": 4, \"phase\": \"began\", \"x\": 1, \"y\": 2}\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "line 1"},
        {"header not JSON", "{tidepop\n", "line 1"},
        {"unknown version", "{\"tidepop_record\": 2, \"seed\": 1, \"screen\": [1080, 1920]}\n", "version"},
        {"no screen", "{\"tidepop_record\": 1, \"seed\": 1}\n", "needs"},
        {"screen too small", "{\"tidepop_record\": 1, \"seed\": 1, \"screen\": [2, 1920]}\n", "screen"},
        {"negative seed", "{\"tidepop_record\": 1, \"seed\": -1, \"screen\": [1080, 1920]}\n", "seed"},
        {"save outside the folder",
         "{\"tidepop_record\": 1, \"seed\": 1, \"screen\": [1080, 1920], \"saves\": {\"../x\": \"\"}}\n",
         "../x"},
        {"negative ad interval",
         "{\"tidepop_record\": 1, \"seed\": 1, \"screen\": [1080, 1920], \"ad_interval\": -1}\n",
         "ad_interval"},
        {"unknown header key", "{\"tidepop_record\": 1, \"seed\": 1, \"screen\": [1080, 1920], \"z\": 0}\n",
         "z"},
        {"broken touch", head + touch + "{\"frame\": \"x\"}\n", "line 3"},
        {"end before the last touch", head + touch + "{\"end_frame\": 3}\n", "end line"},
        {"end line with more", head + touch + "{\"end_frame\": 9, \"x\": 1}\n", "end line"},
    };
    for (const Case& c : cases) {
        RunRecord bad;
        std::string why;
        EXPECT_FALSE(bad.Parse(c.text, why)) << c.what;
        EXPECT_NE(why.find(c.message), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(bad.touches.entries().empty()) << c.what;
    }
    // A killed run has no end line and is still a record.
    RunRecord killed;
    EXPECT_TRUE(killed.Parse(head + touch, error)) << error;
    EXPECT_FALSE(killed.endFrame);
}

TEST(Autoplayer, SpendsAnchorsAndFireballsThroughTheirButtons) {
    PlayGame g([](DataContainer& d) {
        d.AnchorAmount(3);
        d.FireBallAmount(3);
    });
    auto& bot = g.engine->Module<Autoplayer>();
    bot.Seed(5);
    bot.gamesWanted = 1;
    // Until both have been used (a strong game can last an hour), then long enough for the anchor to land.
    for (int i = 0; i < 60 * 60 * 30 && !bot.done() && (bot.anchorsUsed() < 1 || bot.fireballsUsed() < 1);
         ++i)
        g.engine->Step();
    g.engine->Step(120);
    ASSERT_FALSE(bot.stuck()) << bot.stuckReason();
    // The buttons' own effects: an anchor round and a drop on a marker, a fireball on the ball.
    EXPECT_GE(PlayGame::Count("anchor_round"), 1);
    EXPECT_EQ(PlayGame::Count("anchor_drop"), PlayGame::Count("anchor_round"));
    EXPECT_GE(PlayGame::Count("fireball"), 1);
    EXPECT_EQ(bot.anchorsUsed(), PlayGame::Count("anchor_round"));
    EXPECT_EQ(bot.fireballsUsed(), PlayGame::Count("fireball"));
}

TEST(Autoplayer, WaitsOutALongTallyAndThenGoesBackToTheMenu) {
    PlayGame g;
    auto& bot = g.engine->Module<Autoplayer>();
    bot.Seed(2);
    bot.gamesWanted = 2;
    bot.stuckSeconds = 5;
    g.engine->Step();
    // A bubble at the ceiling ends the game with 1,000 points, whose tally asks for about 25 s: five times
    // the patience given here.
    g.Get<GameManager>("GameManager").Score(1000);
    Instantiate(Resources::Load("Prefab/normalBubble"),
                g.engine->FindWithTag("TopWall")->transform().position());
    for (int i = 0; i < 60 * 60 && g.engine->activeScene().buildIndex() == 1 && !bot.stuck(); ++i)
        g.engine->Step();
    ASSERT_FALSE(bot.stuck()) << bot.stuckReason();
    EXPECT_EQ(g.engine->activeScene().buildIndex(), 0) << "the back button was pressed once it could be";
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_GE(bot.results()[0].score, 1000);
    EXPECT_EQ(PlayGame::Count("tally_done"), 1);
}

// Each shot's length is the game's own: from its "launch" to its "ball_home", to the frame.
TEST(Autoplayer, MeasuresEveryShotFromLaunchToHome) {
    PlayGame g;
    auto& bot = g.engine->Module<Autoplayer>();
    bot.Seed(5);
    bot.gamesWanted = 1;
    for (int i = 0; i < 60 * 60 * 30 && !bot.done(); ++i) g.engine->Step();
    ASSERT_EQ(bot.results().size(), 1u) << bot.stuckReason();
    std::vector<double> launches, homes;
    for (const auto& e : Trace::Parsed("launch")) launches.push_back(e["t"].get<double>());
    for (const auto& e : Trace::Parsed("ball_home")) homes.push_back(e["t"].get<double>());
    const auto& shots = bot.results()[0].shotSeconds;
    ASSERT_GT(shots.size(), 5u);
    ASSERT_EQ(shots.size(), launches.size()) << "one length for every launch";
    ASSERT_EQ(homes.size(), launches.size());
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i], homes[i] - launches[i], 1.5 / 60) << "shot " << i;
}

// The shot line of the summary: nearest-rank figures over all games' shots, in both forms.
TEST(Session, SummaryGivesTheShotLengthsOverAllGames) {
    SessionResult r;
    r.games.resize(2);
    r.games[0].shotSeconds = {4, 1, 3, 2, 5};
    r.games[1].shotSeconds = {10, 6, 9, 7, 8};
    auto j = nlohmann::json::parse(SummaryText(r, true));
    EXPECT_EQ(j["shots"], 10);
    EXPECT_DOUBLE_EQ(j["median_shot_seconds"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(j["p90_shot_seconds"].get<double>(), 9);
    EXPECT_DOUBLE_EQ(j["longest_shot_seconds"].get<double>(), 10);
    EXPECT_NE(
        SummaryText(r, false).find("10 shots, launch to home: median 5.00 s, 90th percentile 9.00 s, longest "
                                   "10.00 s"),
        std::string::npos);
    // No shot at all reads as zeros.
    SessionResult none;
    none.games.resize(1);
    auto z = nlohmann::json::parse(SummaryText(none, true));
    EXPECT_EQ(z["shots"], 0);
    EXPECT_EQ(z["longest_shot_seconds"], 0);
}

} // namespace
} // namespace tp::test
