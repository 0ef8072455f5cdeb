// The game-over panels' Share button, in the real play scene with the game recorder on, as every
// program runs it.
#include "game/share/GameOverShare.hpp"

#include "engine/platform/Share.hpp"
#include "game/core/GameEvents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/scenes/MenuScene.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/GameRecorder.hpp"
#include "game/share/ShareTuning.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace {

using test::PlayGame;

struct Handed {
    std::vector<std::uint8_t> bytes;
    std::string title;
};

// A game with the recorder on from before the play scene is built, ending with `score` against the best
// `best`; the platform's share answers `outcome` and keeps what it was handed.
struct SharedGame {
    std::vector<Handed> handed;
    std::unique_ptr<PlayGame> g;

    SharedGame(int score, int best, Share::Outcome outcome = Share::Outcome::Handed) {
        Share::SetSharer([this, outcome](std::span<const std::uint8_t> bytes, const std::string& title) {
            handed.push_back({{bytes.begin(), bytes.end()}, title});
            return outcome;
        });
        g = std::make_unique<PlayGame>([best](DataContainer& d) {
            d.PlayerHighScore(best);
            Engine::Current().Module<GameRecorder>().storeLink = false;
        });
        g->engine->Step(30);
        g->Get<GameManager>("GameManager").Score(score);
        GameEvents::current->GameoverActivated();
    }
    ~SharedGame() { Share::SetSharer({}); }
    GameRecorder& recorder() { return g->engine->Module<GameRecorder>(); }
};

TEST(GameOverShareTest, OnEitherPanelTheButtonShowsOnceTheTallyEndsAndHandsOverThatGame) {
    for (auto [score, best, panel] :
         {std::tuple{40, 100, "GameOverNormal"}, std::tuple{140, 100, "GameOverBest"}}) {
        SCOPED_TRACE(panel);
        SharedGame s(score, best);
        PlayGame& g = *s.g;
        GameObject* button = g.AnyObject(std::string(panel) + "/Panel/ShareButton");
        ASSERT_NE(button, nullptr);
        int frames = 0;
        while (PlayGame::Count("tally_done") == 0 && frames++ < 60 * 60) {
            EXPECT_FALSE(button->activeInHierarchy()) << "shown before the tally ended, frame " << frames;
            g.engine->Step();
        }
        ASSERT_EQ(PlayGame::Count("tally_done"), 1);
        g.engine->Step();
        EXPECT_TRUE(button->activeInHierarchy());

        g.Press(std::string(panel) + "/Panel/ShareButton");
        ASSERT_EQ(s.handed.size(), 1u);
        EXPECT_EQ(s.handed[0].bytes, s.recorder().LastPayload());
        EXPECT_NE(s.handed[0].title.find(std::to_string(score)), std::string::npos) << s.handed[0].title;
        // the bytes are this game's recording
        GameRecord back;
        std::string why;
        ASSERT_TRUE(back.Decode(s.handed[0].bytes, share::kRulesVersion, why)) << why;
        EXPECT_EQ(back.score, score);
        auto shares = Trace::Parsed("share");
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(shares[0]["panel"], panel);
        EXPECT_EQ(shares[0]["bytes"], s.handed[0].bytes.size());
        EXPECT_EQ(shares[0]["outcome"], "handed");
        EXPECT_FALSE(g.Object(std::string(panel) + "/Panel/ShareNote").activeSelf())
            << "the page tells the player, not the panel";
    }
}

TEST(GameOverShareTest, AHurriedTallyShowsItAtOnce) {
    SharedGame s(900, 100);
    PlayGame& g = *s.g;
    g.engine->RunFor(2);
    EXPECT_FALSE(g.Object("GameOverBest/Panel/ShareButton").activeInHierarchy());
    g.Press("GameOverBest/Panel");
    g.engine->Step();
    EXPECT_TRUE(g.Object("GameOverBest/Panel/ShareButton").activeInHierarchy());
}

// On the desktop the panel says where the link went, for a while; nothing when it went nowhere. A link
// without a site (a build without one) says so: it needs the game's address before it.
TEST(GameOverShareTest, TheNoteSaysWhereTheLinkWentAndGoes) {
    struct Case {
        Share::Outcome outcome;
        const char* site;
        const char* note;
    } cases[] = {
        {Share::Outcome::Copied, "https://example.org/play/", "Link copied"},
        {Share::Outcome::Printed, "https://example.org/play/", "Link printed"},
        {Share::Outcome::Copied, "", "Copied, without a site address"},
        {Share::Outcome::Printed, "", "Printed, without a site address"},
        {Share::Outcome::Unavailable, "", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(Share::Name(c.outcome)) + " " + c.site);
        SharedGame s(5, 100, c.outcome);
        s.recorder().site = c.site;
        PlayGame& g = *s.g;
        g.engine->RunFor(2);
        g.Press("GameOverNormal/Panel/ShareButton");
        GameObject* note = &g.Object("GameOverNormal/Panel/ShareNote");
        EXPECT_EQ(note->activeSelf(), *c.note != '\0');
        if (*c.note) { EXPECT_EQ(note->GetComponent<Text>()->text, c.note); }
        g.engine->RunFor(3.1);
        EXPECT_FALSE(note->activeSelf());
        EXPECT_EQ(Trace::Parsed("share").at(0)["outcome"], Share::Name(c.outcome));
    }
}

// In a browser the page's share finishes later: the panel says what became of it, on itself, clear of the
// band; once the panel has gone with its scene the game says nothing and the page says it instead.
TEST(GameOverShareTest, APageShareThatFinishesLaterIsToldOnThePanelWhileItIsThere) {
    for (auto [finished, text] : {std::tuple{Share::Outcome::SharedPicture, "Game shared, with its picture"},
                                  std::tuple{Share::Outcome::Shared, "Game shared"},
                                  std::tuple{Share::Outcome::Copied, "Link copied"}}) {
        SCOPED_TRACE(Share::Name(finished));
        SharedGame s(5, 100, Share::Outcome::Handed);
        PlayGame& g = *s.g;
        g.engine->RunFor(2);
        g.Press("GameOverNormal/Panel/ShareButton");
        GameObject* note = &g.Object("GameOverNormal/Panel/ShareNote");
        EXPECT_FALSE(note->activeSelf()) << "nothing to say before the page's share has finished";
        g.engine->RunFor(0.5);
        EXPECT_TRUE(Share::Finished(finished));
        EXPECT_TRUE(note->activeSelf());
        EXPECT_EQ(note->GetComponent<Text>()->text, text);
        g.engine->RunFor(3.1);
        EXPECT_FALSE(note->activeSelf());
        EXPECT_FALSE(Share::Finished(Share::Outcome::Unavailable)) << "an outcome with no words";

        g.engine->LoadSceneNow(kMenuSceneIndex);
        g.engine->Step();
        EXPECT_FALSE(Share::Finished(finished)) << "the panel has gone: the page says it";
    }
    Share::SetFinishedListener({});
}

// The next game's panel must never offer the game before it (a recording too long to keep is dropped).
TEST(GameOverShareTest, ANewGameForgetsTheLastOnesPayload) {
    SharedGame s(40, 100);
    s.g->engine->RunFor(3);
    ASSERT_FALSE(s.recorder().LastPayload().empty());
    s.g->engine->LoadSceneNow(kPlaySceneIndex);
    s.g->engine->Step();
    EXPECT_TRUE(s.recorder().Recording());
    EXPECT_TRUE(s.recorder().LastPayload().empty());
}

// A game the recorder did not see to its end (none here: no recorder at all) has nothing to share.
TEST(GameOverShareTest, NoRecordingNoButton) {
    Share::SetSharer([](std::span<const std::uint8_t>, const std::string&) {
        ADD_FAILURE() << "shared without a recording";
        return Share::Outcome::Handed;
    });
    PlayGame g;
    GameEvents::current->GameoverActivated();
    g.engine->RunFor(3);
    EXPECT_EQ(PlayGame::Count("tally_done"), 1);
    EXPECT_FALSE(g.Object("GameOverNormal/Panel/ShareButton").activeInHierarchy());
    Share::SetSharer({});
}

} // namespace
} // namespace tp
