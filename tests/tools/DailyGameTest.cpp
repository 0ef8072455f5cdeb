// Daily and challenge games played by the autoplayer: the same rows for everyone on a day, from the
// standard stock, and a challenge answered and verified from its link alone.
#include "engine/save/SaveFileStore.hpp"
#include "game/core/ChallengeResults.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/SaveObject1.hpp"
#include "game/core/Trace.hpp"
#include "game/share/Challenge.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"
#include "tests/platform/TempFolder.hpp"
#include "tests/tools/BotRun.hpp"
#include "tools/Challenge.hpp"
#include "tools/Session.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace tp::test {
namespace {

// One spawned bubble as the trace tells it: the level its value came from, the row's layout, its slot,
// its value (10: ice) and its lock.
using Bubble = std::tuple<int, std::string, int, int, bool>;

struct Played {
    SessionResult session;
    std::vector<Bubble> rows;
    GameRecord record; ///< the first finished game
};

// One autoplayer game in `mode`, its spawned rows read from the trace.
Played Play(const GameMode& mode, float skill, std::uint64_t seed, SessionOptions o = {}) {
    GameMode::Reset();
    GameMode::Next() = mode;
    SessionOptions bot = Bot(seed, o.games);
    bot.skill = skill, bot.dataDir = o.dataDir, bot.writeDataDir = o.writeDataDir;
    Trace::Capture();
    Played p{RunSession(bot), {}, {}};
    for (const Trace::Fields& f : Trace::Parsed("bubble_spawned"))
        p.rows.emplace_back(f["level"], f["layout"], f["slot"], f["value"], f["lock"]);
    Trace::Close();
    EXPECT_EQ(p.session.exitCode, 0) << p.session.error;
    EXPECT_FALSE(p.session.payloads.empty());
    std::string why;
    if (!p.session.payloads.empty())
        EXPECT_TRUE(p.record.Decode(p.session.payloads.front(), share::kRulesVersion, why)) << why;
    return p;
}

GameMode DailyOf(std::uint32_t day) {
    GameMode m;
    m.kind = GameMode::Kind::Daily, m.day = day, m.rowSeed = DailySeed(day);
    return m;
}

// Whatever a test leaves (a failed assertion included), the next game of the process is an ordinary one.
struct OrdinaryAfter {
    ~OrdinaryAfter() {
        GameMode::Reset();
        ChallengeResults::Get() = {};
    }
};

// The spawns both games reach: every row of the shorter game.
std::size_t Shared(const Played& a, const Played& b) {
    return std::min(a.rows.size(), b.rows.size());
}

TEST(DailyGame, EveryoneOnADayGetsTheSameRowsWhateverTheyShoot) {
    OrdinaryAfter guard;
    // Other skills and other seeds: other shots, prizes and draws of everything but the rows.
    const Played strong = Play(DailyOf(4), 1.0f, 1);
    const Played weak = Play(DailyOf(4), 0.5f, 2);
    const std::size_t n = Shared(strong, weak);
    ASSERT_NE(strong.record.score, weak.record.score);
    // Far enough for locks and ice to come, the rows coming from the fifth level on.
    ASSERT_GT(n, 60u);
    EXPECT_TRUE(std::any_of(weak.rows.begin(), weak.rows.begin() + n,
                            [](const Bubble& b) { return std::get<4>(b); }));
    EXPECT_TRUE(std::any_of(weak.rows.begin(), weak.rows.begin() + n,
                            [](const Bubble& b) { return std::get<3>(b) == 10; }));
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(strong.rows[i], weak.rows[i]) << "bubble " << i;
    // Another day is another game.
    const Played next = Play(DailyOf(5), 0.5f, 2);
    const std::size_t m = Shared(weak, next);
    EXPECT_NE(std::vector<Bubble>(weak.rows.begin(), weak.rows.begin() + m),
              std::vector<Bubble>(next.rows.begin(), next.rows.begin() + m));
    // Its record says which game it was.
    EXPECT_EQ(strong.record.mode, DailyOf(4));
    EXPECT_EQ(next.record.mode, DailyOf(5));
}

TEST(DailyGame, PlaysFromTheStandardStockAndLeavesThePlayersOwn) {
    OrdinaryAfter guard;
    TempFolder folder;
    SaveFileStore& store = SaveFileStore::Shared();
    const std::string before = store.Folder();
    store.SetFolder(folder.Path());
    SaveObject1 own;
    own.fireBallLVL = 3, own.fireBallStar = 2, own.fireBallAmount = 7, own.anchorAmount = 5;
    own.shellAmount = 100, own.pearlAmount = 4, own.backgroundUnlocked = {1, 3};
    store.Save(SaveObject1::kIdentifier, own.ToJson());
    store.SetFolder(before);

    SessionOptions o;
    o.dataDir = folder.Path(), o.writeDataDir = true, o.games = 2;
    const Played p = Play(DailyOf(12), 1.0f, 5, o);
    EXPECT_TRUE(GameRecord::StandardStock(p.record.values)) << p.record.values.Stock();

    // The next game, from the menu, is an ordinary one again, from the player's own values as the daily
    // game left them: not a fireball or anchor of theirs spent in it, nor the level lost (prizes won in
    // the daily game stay with it), and the shells it earned kept.
    ASSERT_EQ(p.session.payloads.size(), 2u);
    GameRecord second;
    std::string why;
    ASSERT_TRUE(second.Decode(p.session.payloads[1], share::kRulesVersion, why)) << why;
    EXPECT_EQ(second.mode, GameMode{});
    const GameRecord::Values& v = second.values;
    EXPECT_EQ(v.fireBallLvl, 3);
    EXPECT_EQ(v.fireBallStar, 2);
    EXPECT_EQ(v.fireBallAmount, 7);
    EXPECT_EQ(v.anchorAmount, 5);
    EXPECT_GT(v.shellAmount, p.record.values.shellAmount);
}

TEST(Challenge, AnAnswerReplaysVerifiedAndCarriesBothResults) {
    OrdinaryAfter guard;
    const Played friendGame = Play(DailyOf(30), 0.5f, 3);
    const std::vector<std::uint8_t>& link = friendGame.session.payloads.front();
    const ChallengeResult theirs = VerifyPayload(link);
    EXPECT_TRUE(theirs.verified) << theirs.reason;
    EXPECT_EQ(theirs.score, friendGame.record.score);
    EXPECT_EQ(theirs.mode, DailyOf(30));

    std::string why;
    std::optional<GameMode> mode = ChallengeMode(link, why);
    ASSERT_TRUE(mode) << why;
    const Played answer = Play(*mode, 1.0f, 4);
    const std::size_t n = Shared(friendGame, answer);
    ASSERT_GT(n, 20u);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(friendGame.rows[i], answer.rows[i]) << "bubble " << i;
    EXPECT_EQ(answer.record.mode.kind, GameMode::Kind::Challenge);
    EXPECT_EQ(answer.record.mode.day, 30u);
    EXPECT_EQ(answer.record.mode.answered, link);
    ASSERT_TRUE(ChallengeResults::Get().ownResult);
    EXPECT_EQ(ChallengeResults::Get().ownResult->score, answer.record.score);

    const std::vector<std::uint8_t>& answerLink = answer.session.payloads.front();
    const ChallengeResult ours = VerifyPayload(answerLink);
    EXPECT_TRUE(ours.verified) << ours.reason;
    EXPECT_EQ(ours.score, answer.record.score);
    // The next friend's answer carries this one without the game it answered: one level deep.
    std::optional<GameMode> onwards = ChallengeMode(answerLink, why);
    ASSERT_TRUE(onwards) << why;
    GameRecord carried;
    ASSERT_TRUE(carried.Decode(onwards->answered, share::kRulesVersion, why)) << why;
    EXPECT_TRUE(carried.mode.answered.empty());
    EXPECT_EQ(carried.score, answer.record.score);
    EXPECT_EQ(WithoutAnswer(answerLink), onwards->answered);
    // Shots changed after the fact (every aim mirrored) are found out by the replay.
    GameRecord edited = answer.record;
    ASSERT_FALSE(edited.events.empty());
    for (GameRecord::Event& e : edited.events) e.x = float(edited.screen.width) - e.x;
    const ChallengeResult forged = VerifyPayload(edited.Encode());
    EXPECT_FALSE(forged.verified);
    EXPECT_FALSE(forged.reason.empty());
    // An ordinary game's link has no rows of a seed to play again.
    const Played ordinary = Play(GameMode{}, 1.0f, 6);
    EXPECT_FALSE(ChallengeMode(ordinary.session.payloads.front(), why));
    EXPECT_EQ(why, "an ordinary game's link: only a daily or challenge game can be played again");
}

} // namespace
} // namespace tp::test
