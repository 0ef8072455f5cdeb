// Pausing a game in the real play scene: the system's back gesture and hiding, Resume, End game.
#include "game/flow/PauseMenu.hpp"

#include "engine/backend/Backend.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/TopFrame.hpp"
#include "game/core/GameEvents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/GameOverHandeler.hpp"
#include "tests/game/PlayGame.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace tp {
namespace {

using test::PlayGame;

SDL_Event Key(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event WindowMinimised() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    return e;
}

// The event as the window's loop hands it on, then the frame that reads it.
void Send(PlayGame& g, const SDL_Event& e) {
    SdlEvents(*g.engine, nullptr, nullptr).Handle(e);
    g.engine->Step();
}

bool PanelShown(PlayGame& g) {
    GameObject* p = g.AnyObject("PausePanel");
    return p && p->activeInHierarchy();
}

// A drag from below the band, down and to the side: the ball's launch.
void Launch(PlayGame& g, Vec2 from, Vec2 to) {
    auto& in = g.engine->Module<Input>();
    in.Down(0, from);
    g.engine->Step();
    in.Move(0, to);
    g.engine->Step();
    in.Up(0, to);
    g.engine->Step();
}

Vec2 Screen(float fx, float fy) {
    Engine& e = Engine::Current();
    return {fx * float(e.screenWidth()), fy * float(e.screenHeight())};
}

// What a round is made of, to see that nothing of it moves.
struct RoundState {
    Vec3 ball;
    Vec2 speed;
    int countdown;
    std::vector<Vec3> bubbles;
    double time;
    int score, launches;
    bool operator==(const RoundState&) const = default;
    static RoundState Of(PlayGame& g) {
        RoundState s;
        GameObject& ball = g.Object("Ball");
        s.ball = ball.transform().position();
        s.speed = ball.GetComponent<Rigidbody2D>()->velocity();
        s.countdown = ball.GetComponent<BallControler>()->time;
        for (GameObject* b : g.engine->FindGameObjectsWithTag("Bubble"))
            s.bubbles.push_back(b->transform().position());
        s.time = g.engine->clock().Now();
        s.score = g.Get<GameManager>("GameManager").Score();
        s.launches = PlayGame::Count("launch");
        return s;
    }
};

TEST(PauseMenuTest, EscapeMidFlightStopsTheRoundUntilResumeAndTouchesMeanwhileDoNothing) {
    PlayGame g;
    g.engine->RunFor(1); // the first row has risen
    Launch(g, Screen(0.3f, 0.4f), Screen(0.25f, 0.3f));
    ASSERT_EQ(PlayGame::Count("launch"), 1);
    g.engine->Step(8);
    Send(g, Key(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(PanelShown(g));
    g.engine->Step(); // the pause holds from the frame after the one that read the key
    ASSERT_TRUE(g.engine->paused());
    const RoundState before = RoundState::Of(g);
    EXPECT_NE(before.speed, (Vec2{0, 0})) << "paused in flight";

    g.engine->RunFor(5);                               // longer than the ball's countdown
    Launch(g, Screen(0.7f, 0.4f), Screen(0.8f, 0.3f)); // on the dim, not a button
    EXPECT_EQ(RoundState::Of(g), before);

    g.Press("PausePanel/Panel/ResumeButton");
    EXPECT_FALSE(PanelShown(g));
    g.engine->Step();
    EXPECT_FALSE(g.engine->paused());
    EXPECT_NE(RoundState::Of(g).ball, before.ball) << "the flight goes on";
    EXPECT_EQ(PlayGame::Count("launch"), 1) << "neither the swipe nor the Resume tap launched";
    // The round ends as it would have: the ball comes home and a new row is raised.
    for (int f = 0; f < 900 && PlayGame::Count("ball_home") == 0; ++f) g.engine->Step();
    EXPECT_EQ(PlayGame::Count("ball_home"), 1);
}

TEST(PauseMenuTest, TheBackGestureAgainResumesAndHidingOnlyPauses) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool secondResumes;
    };
    const Case cases[] = {
        {"Escape", Key(SDL_SCANCODE_ESCAPE), true},
        {"Android back", Key(SDL_SCANCODE_AC_BACK), true},
        {"window minimised", WindowMinimised(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGame g;
        g.engine->Step(30);
        Send(g, c.event);
        g.engine->Step();
        EXPECT_TRUE(g.engine->paused());
        EXPECT_TRUE(PanelShown(g));
        Send(g, c.event);
        g.engine->Step();
        EXPECT_EQ(g.engine->paused(), !c.secondResumes);
        EXPECT_EQ(PanelShown(g), !c.secondResumes);
    }
}

// A game of 6 points and 3 shells ended from the pause panel leaves the files a game over at the ceiling
// leaves, and goes on to the same panel and the way back.
TEST(PauseMenuTest, EndGameEndsThroughTheGameOverAndStoresExactlyWhatItWould) {
    auto setup = [](DataContainer& d) {
        d.PlayerHighScore(4);
        d.ShellAmount(10);
    };
    auto play = [](PlayGame& g) {
        g.engine->Step(20);
        GameManager& gm = g.Get<GameManager>("GameManager");
        gm.Score(6);
        gm.Shell(3);
    };
    std::string save1, save2;
    {
        PlayGame ceiling(setup); // one game at a time: the store is the program's one
        play(ceiling);
        ceiling.Get<TopFrame>("TopFrame").EndGame(); // what a bubble entering the ceiling does
        ceiling.engine->RunFor(1.6);
        save1 = ceiling.File("SAVE1"), save2 = ceiling.File("SAVE2");
    }

    PlayGame g(setup);
    play(g);
    Send(g, Key(SDL_SCANCODE_ESCAPE));
    g.Press("PausePanel/Panel/EndGameButton");
    EXPECT_FALSE(PanelShown(g));
    EXPECT_FALSE(g.Object("Ball").GetComponent<SpriteRenderer>()->enabled());
    g.engine->RunFor(1.4);
    EXPECT_EQ(PlayGame::Count("game_end"), 0) << "the game over comes 1.5 s later, as at the ceiling";
    g.engine->RunFor(0.2);
    ASSERT_EQ(PlayGame::Count("game_end"), 1);
    EXPECT_TRUE(g.Object("GameOverBest").activeSelf());
    EXPECT_EQ(g.data().PlayerLastScore(), 6);
    EXPECT_EQ(g.data().PlayerHighScore(), 6);
    EXPECT_EQ(g.data().ShellAmount(), 13);
    EXPECT_EQ(g.data().PlayerPlayedCounter(), 1);
    EXPECT_EQ(g.File("SAVE1"), save1);
    EXPECT_EQ(g.File("SAVE2"), save2);
    EXPECT_TRUE(g.engine->FindGameObjectsWithTag("Bubble").empty());

    // No pause once the game is over: the back gesture hurries the tally, then takes the way back.
    Send(g, Key(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(PanelShown(g));
    EXPECT_TRUE(g.Get<GameOverHandeler>("GameOverBest").done);
    EXPECT_EQ(g.Get<Text>("GameOverBest/Panel/ScoreRow/Score").text, "6");
    Send(g, Key(SDL_SCANCODE_ESCAPE));
    g.engine->Step(2);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 0);
}

TEST(PauseMenuTest, NothingPausesOnceTheCeilingIsReachedAndAPauseEndsWithItsScene) {
    {
        PlayGame g;
        g.engine->Step(20);
        g.Get<TopFrame>("TopFrame").EndGame();
        Send(g, Key(SDL_SCANCODE_ESCAPE));
        Send(g, WindowMinimised());
        EXPECT_FALSE(PanelShown(g));
        EXPECT_FALSE(g.engine->pauseRequested());
    }
    PlayGame g;
    g.engine->Step(20);
    Send(g, Key(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(g.engine->pauseRequested());
    g.engine->LoadSceneNow(0); // the scene goes: the game that comes next must not stay frozen
    g.engine->Step();
    EXPECT_FALSE(g.engine->paused());
}

} // namespace
} // namespace tp
