// The anchor and fireball power-ups, in the real play scene.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/BallVFX.hpp"
#include "game/core/GameEvents.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace tp {
namespace {

using test::PlayGame;

void Anchors(DataContainer& d, int n) {
    d.AnchorAmount(n);
}

int IndexOf(const std::vector<std::string>& v, const std::string& s, std::size_t from = 0) {
    auto it = std::find(v.begin() + long(from), v.end(), s);
    return it == v.end() ? -1 : int(it - v.begin());
}

// With none left a press changes nothing of the game, and its notice says where to get more.
TEST(PowerUpButtonsTest, WithNoneLeftAPressChangesNothingAndSaysWhereToGetMore) {
    struct Case {
        const char* button;
        const char* notice;
        const char* other;
    } cases[] = {{"AnchorButton", "NoAnchors", "NoFireBalls"},
                 {"FireBallButton", "NoFireBalls", "NoAnchors"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlayGame g([](DataContainer& d) {
            Anchors(d, 0);
            d.FireBallAmount(0);
            d.FireBallLVL(2);
        });
        std::size_t raises = PlayGame::Raises().size();
        const std::string notice = std::string("Canvas/PowerUpNotices/") + c.notice;
        EXPECT_EQ(g.Get<Animator>(notice).currentState(), "Hidden");
        g.engine->RunFor(1); // the first row has risen: the buttons are pressable
        g.Press(c.button);
        g.engine->Step();
        EXPECT_TRUE(g.Object("Ball").activeSelf());
        EXPECT_FALSE(g.Object("AnchorMarker").activeSelf());
        EXPECT_EQ(g.Get<BallControler>("Ball").ballPower, 1);
        EXPECT_EQ(PlayGame::Raises().size(), raises) << "no event is raised";
        EXPECT_FALSE(g.HasFile("SAVE1"));
        EXPECT_EQ(g.data().AnchorAmount(), 0);
        EXPECT_EQ(g.data().FireBallAmount(), 0);

        EXPECT_EQ(g.Get<Animator>(notice).currentState(), "Show");
        EXPECT_EQ(g.Get<Animator>(std::string("Canvas/PowerUpNotices/") + c.other).currentState(), "Hidden");
        EXPECT_NE(g.Get<Text>(notice + "/Text").text.find("Upgrade"), std::string::npos)
            << "the menu screen that sells them";
        g.engine->RunFor(3);
        EXPECT_EQ(g.Get<Animator>(notice).currentState(), "Hidden") << "a notice goes by itself";
    }
}

TEST(AnchorTest, PressingStartsTheRoundAndSpendsTheAnchorAtOnce) {
    PlayGame g([](DataContainer& d) { Anchors(d, 2); });
    EXPECT_EQ(g.Get<Text>("AnchorButton/Badge/Count").text, "2") << "the stock is shown at the start";
    g.Press("AnchorButton");
    EXPECT_FALSE(g.Object("Ball").activeSelf());
    EXPECT_TRUE(g.Object("AnchorMarker").activeSelf());
    EXPECT_EQ(g.data().AnchorAmount(), 1);
    EXPECT_EQ(g.Get<Text>("AnchorButton/Badge/Count").text, "1");
    EXPECT_NE(g.File("SAVE1").find(R"(\"anchorAmount\":1)"), std::string::npos) << "saved before any drop";
    EXPECT_EQ(PlayGame::Raises().back(), "onButtonDisable");
    EXPECT_FALSE(g.Get<Button>("AnchorButton").interactable);
    EXPECT_FALSE(g.Get<Button>("FireBallButton").interactable);

    // Markers left alone stay on screen; the anchor stays spent.
    g.engine->RunFor(3);
    EXPECT_TRUE(g.Object("AnchorMarker").activeSelf());
    EXPECT_EQ(g.data().AnchorAmount(), 1);
}

TEST(AnchorTest, MarkersStandBelowTheCeilingByTheScreensRightEdge) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{1080, 1920}, Case{1080, 1800}, Case{1080, 2340}}) {
        PlayGame g({}, {.screenWidth = c.width, .screenHeight = c.height});
        Camera* cam = Camera::main();
        float edge = cam->ViewportToWorldPoint({1, 1, 0}).x;
        float ceiling = g.engine->FindWithTag("TopWall")->transform().position().y;
        const float expected[4] = {-0.225f * edge, -0.7f * edge, 0.225f * edge, 0.7f * edge};
        for (int i = 0; i < 4; ++i) {
            Vec3 p = g.Object("Marker" + std::to_string(i + 1)).transform().position();
            EXPECT_NEAR(p.x, expected[i], 1e-3f) << c.width << "x" << c.height << " marker " << i + 1;
            EXPECT_NEAR(p.y, ceiling - 5, 1e-4f);
            EXPECT_EQ(p.z, 0);
        }
        if (c.height == 1920) {
            // 9:16 is as wide as the rink (84) and shows more water below: the right edge is at 42.
            ASSERT_NEAR(edge, 42, 0.01f);
            const float atFortyTwo[4] = {-9.45f, -29.4f, 9.45f, 29.4f};
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(g.Object("Marker" + std::to_string(i + 1)).transform().position().x,
                            atFortyTwo[i], 0.01f);
        }
        Vec3 receiver = cam->WorldToViewportPoint(g.Object("ShellReciever").transform().position());
        EXPECT_NEAR(receiver.x, 0.05f, 1e-4f);
        EXPECT_NEAR(receiver.y, 0.95f, 1e-4f);
        Vec3 touch = cam->WorldToViewportPoint(g.Object("TouchCollider").transform().position());
        EXPECT_NEAR(touch.x, 0.5f, 1e-4f);
        EXPECT_NEAR(touch.y, 0.97f, 1e-4f);
    }
}

// The "TouchCollider" box is as large as the band's buttons and no larger: pressing a button never aims or
// launches, and a finger anywhere else on the field aims, right beside, below and above the ball too.
TEST(AimingTest, OnlyTheButtonsAreKeptFromAimingOnEveryShape) {
    struct Shape {
        int width, height;
        UiSystem::Insets insets;
    };
    const Shape shapes[] = {
        {1080, 1920, {}}, {1080, 2400, {}}, {1170, 2532, {0, 141, 0, 102}}, {1536, 2048, {}}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        PlayGame g(
            [&](DataContainer& d) {
                Anchors(d, 1);
                d.FireBallAmount(1);
                Engine::Current().Module<UiSystem>().SetSafeAreaInsets(shape.insets);
            },
            {.screenWidth = shape.width, .screenHeight = shape.height});
        Camera* cam = Camera::main();
        auto& touch = g.Get<BoxCollider2D>("TouchCollider");
        auto& ball = g.Get<BallControler>("Ball");
        auto& vfx = g.Get<BallVFX>("Ball");
        auto dotsShown = [&] { return vfx.m_dotArray.front()->activeSelf(); };
        for (const char* b : {"AnchorButton", "FireBallButton"}) {
            UiSystem::Rect r = g.ScreenRect(b);
            ASSERT_GT(r.width(), 0) << b;
            for (Vec2 px : {Vec2{r.x0, r.y0}, Vec2{r.x0, r.y1}, Vec2{r.x1, r.y0}, Vec2{r.x1, r.y1}}) {
                Vec3 w = cam->ScreenToWorldPoint({px.x, px.y, 0});
                EXPECT_TRUE(touch.OverlapPoint({w.x, w.y})) << b << " corner outside the touch box";
            }
        }

        // A press on the fireball button powers the ball up and nothing else.
        g.Press("FireBallButton");
        EXPECT_EQ(g.data().FireBallAmount(), 0) << "the press reached the button";
        EXPECT_EQ(PlayGame::Count("launch"), 0);
        EXPECT_FALSE(ball.endAllowed);
        EXPECT_FALSE(dotsShown());

        // Beside, below and above the ball (the 9:16 example of 10 left and 10 below among them), a finger
        // aims; lifted in the box it launches nothing and takes the dots away.
        Vec3 home = BallControler::kHome;
        Vec3 inBox = g.Object("TouchCollider").transform().position();
        for (Vec3 d : {Vec3{-10, -10, 0}, Vec3{0, -4, 0}, Vec3{5, 0, 0}, Vec3{-5, 0, 0}, Vec3{0, 3, 0}}) {
            Vec3 at = cam->WorldToScreenPoint(home + d), box = cam->WorldToScreenPoint(inBox);
            auto& in = g.engine->Module<Input>();
            in.Down(0, {at.x, at.y});
            g.engine->Step();
            EXPECT_TRUE(ball.endAllowed) << "no aim from " << d.x << ", " << d.y;
            EXPECT_TRUE(dotsShown());
            in.Move(0, {box.x, box.y});
            g.engine->Step();
            in.Up(0, {box.x, box.y});
            g.engine->Step();
            EXPECT_FALSE(dotsShown());
            ball.endAllowed = false;
        }
        EXPECT_EQ(PlayGame::Count("launch"), 0);

        // The anchor button starts its round: the ball is hidden, nothing was launched.
        g.Press("AnchorButton");
        EXPECT_FALSE(g.Object("Ball").activeSelf());
        EXPECT_EQ(PlayGame::Count("launch"), 0);
        ASSERT_TRUE(g.Object("AnchorMarker").activeSelf());
        for (int i = 1; i <= 4; ++i) {
            Vec3 m = g.Object("Marker" + std::to_string(i)).transform().position();
            EXPECT_FALSE(touch.OverlapPoint({m.x, m.y})) << "marker " << i << " is under the box";
        }
        EXPECT_EQ(g.engine->FindGameObjectsWithTag("Anchor").size(), 0u)
            << "the tap on the button dropped nothing";
    }
}

// The anchor keeps falling after the floor has started the next round, through the spawn line of that
// round's row: once it has passed the floor it hits nothing.
TEST(AnchorTest, TheRowAnAnchorsExitSpawnsIsNeverHitByIt) {
    int rows = 0;
    for (std::uint64_t seed : {3u, 7u, 11u, 19u})
        for (int marker = 1; marker <= 4; ++marker) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", marker " + std::to_string(marker));
            PlayGame g([](DataContainer& d) { Anchors(d, 1); }, {}, seed);
            g.Press("AnchorButton");
            g.TapWorld(g.Object("Marker" + std::to_string(marker)).transform().position());
            ASSERT_EQ(PlayGame::Count("anchor_drop"), 1);
            int spawned = 0; // bubbles placed before the frame in which the anchor reached the floor
            for (int i = 0; i < 300 && PlayGame::Count("anchor_floor") == 0; ++i) {
                spawned = PlayGame::Count("bubble_spawned");
                g.engine->Step();
            }
            ASSERT_EQ(PlayGame::Count("anchor_floor"), 1);
            const int hits = PlayGame::Count("anchor_hit");
            g.engine->RunFor(5.5); // until the floor has removed the anchor
            EXPECT_EQ(g.engine->FindGameObjectsWithTag("Anchor").size(), 0u);
            EXPECT_EQ(PlayGame::Count("anchor_hit"), hits) << "the anchor burst bubbles after the floor";
            ASSERT_GT(PlayGame::Count("bubble_spawned"), spawned) << "its exit spawned a row";
            rows += PlayGame::Count("bubble_spawned") - spawned;
        }
    EXPECT_GE(rows, 16 * 2); // two to five bubbles a row: the sample is not empty
}

TEST(AnchorTest, ATouchOnAMarkerDropsOneAnchorAboveItAndHidesTheMarkers) {
    PlayGame g([](DataContainer& d) { Anchors(d, 1); });
    g.Press("AnchorButton");
    g.engine->Step();
    Vec3 marker = g.Object("Marker3").transform().position();
    auto& in = g.engine->Module<Input>();
    // A finger that goes down beside the markers and slides onto one.
    Vec3 beside = Camera::main()->WorldToScreenPoint({marker.x, marker.y - 20, 0});
    Vec3 on = Camera::main()->WorldToScreenPoint(marker);
    in.Down(0, {beside.x, beside.y});
    g.engine->Step();
    EXPECT_EQ(g.engine->FindGameObjectsWithTag("Anchor").size(), 0u);
    in.Move(0, {on.x, on.y});
    g.engine->Step();
    auto anchors = g.engine->FindGameObjectsWithTag("Anchor");
    ASSERT_EQ(anchors.size(), 1u);
    auto drops = Trace::Parsed("anchor_drop");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NEAR(drops[0]["pos"][0].get<double>(), marker.x, 1e-3);
    EXPECT_NEAR(drops[0]["pos"][1].get<double>(), marker.y + 35, 1e-3);
    EXPECT_FALSE(g.Object("AnchorMarker").activeSelf());
    EXPECT_TRUE(anchors[0]->GetComponent<BoxCollider2D>()->isTrigger);
    EXPECT_TRUE(anchors[0]->GetComponent<AudioSource>()->isPlaying()) << "the drop sound, sound on";

    in.Up(0, {on.x, on.y});
    g.engine->Step(5);
    EXPECT_EQ(g.engine->FindGameObjectsWithTag("Anchor").size(), 1u) << "one anchor per round";
}

TEST(AnchorTest, TheAnchorFallsThroughTheFloorShowsTheBallThenStartsTheNextRound) {
    PlayGame g([](DataContainer& d) { Anchors(d, 1); });
    g.engine->RunFor(0.5); // the first row has risen
    g.Press("AnchorButton");
    g.engine->Step();
    // In the column of the outer left marker: an ice bubble and a locked 5; beside it, a 1 the anchor misses.
    float column = g.Object("Marker2").transform().position().x;
    auto place = [&](Vec3 at, int life, bool locked) {
        GameObject& b = Instantiate(Resources::Load("Prefab/normalBubble"), at);
        auto* h = b.GetComponent<NormalBubbleHandler>();
        h->BubbleLife(life);
        h->IsLockBubble(locked);
        return Ref<NormalBubbleHandler>(h);
    };
    place({column, 10, 0}, 10, false);
    place({column, -20, 0}, 5, true);
    Ref<NormalBubbleHandler> beside = place({column + 16, 10, 0}, 1, false);
    g.engine->Step();
    g.TapWorld(g.Object("Marker2").transform().position());
    std::size_t before = PlayGame::Raises().size();
    GameObject* anchor = g.engine->FindWithTag("Anchor");
    ASSERT_NE(anchor, nullptr);
    Ref<GameObject> anchorRef = anchor;
    // Falls under gravity until the floor sends it away.
    double t0 = g.engine->clock().Now();
    while (PlayGame::Count("anchor_floor") == 0 && g.engine->clock().Now() - t0 < 6) g.engine->Step();
    ASSERT_EQ(PlayGame::Count("anchor_floor"), 1) << "the anchor reached the floor";
    auto raises = PlayGame::Raises();
    int enable = IndexOf(raises, "onEnableBall", before);
    int next = IndexOf(raises, "onGeneratBubble", before);
    ASSERT_GE(enable, 0);
    EXPECT_LT(enable, next) << "the ball is back before the next row";
    EXPECT_TRUE(g.Object("Ball").activeSelf());
    std::vector<int> hit;
    for (auto& b : Trace::Parsed("anchor_hit")) {
        EXPECT_NEAR(b["pos"][0].get<double>(), column, 1e-3) << "only the anchor's column is swept";
        hit.push_back(b["value"]);
    }
    EXPECT_EQ(hit, (std::vector<int>{10, 5})) << "the ice bubble, then the locked one";
    EXPECT_EQ(PlayGame::Count("bubble_burst"), 2);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->BubbleLife(), 1);

    // Removed 5 s after it reached the floor.
    g.engine->RunFor(4.9);
    EXPECT_TRUE(anchorRef);
    g.engine->RunFor(0.2);
    EXPECT_FALSE(anchorRef);

    // The buttons come back once the ball is ready.
    EXPECT_TRUE(g.Get<Button>("AnchorButton").interactable);
    EXPECT_TRUE(g.Get<Button>("FireBallButton").interactable);
}

// Fireball: by level, the power and the look it gives the waiting ball (triggers "FireBallLVL1",
// "MOFO" and "FireBallLVL3" lead to the looks FireBall1 to FireBall3).
TEST(FireBallTest, PowerAndTriggerByLevel) {
    struct Case {
        int level;
        int power; // ballPower after the press (1: unchanged)
        const char* trigger;
        int left; // fireballs left of 3
    };
    for (Case c : {Case{1, 2, "FireBall1", 2}, Case{2, 3, "FireBall2", 2}, Case{3, 4, "FireBall3", 2},
                   Case{0, 1, "Normal", 3}, Case{4, 1, "Normal", 3}}) {
        PlayGame g([&](DataContainer& d) {
            d.FireBallAmount(3);
            d.FireBallLVL(c.level);
        });
        auto& ball = g.Get<BallControler>("Ball");
        auto& anim = g.Get<Animator>("Ball");
        g.Press("FireBallButton");
        EXPECT_EQ(ball.ballPower, c.power) << "level " << c.level;
        for (const char* t : {"FireBallLVL1", "MOFO", "FireBallLVL3"})
            EXPECT_EQ(anim.IsTriggerSet(t), c.trigger && std::string(t) == c.trigger)
                << "level " << c.level << " " << t;
        EXPECT_EQ(g.data().FireBallAmount(), c.left);
        EXPECT_EQ(g.Get<Text>("FireBallButton/Badge/Count").text, std::to_string(c.left));
        EXPECT_EQ(g.HasFile("SAVE1"), c.left == 2) << "spent fireballs are saved, nothing else is";
        EXPECT_TRUE(g.Get<Button>("FireBallButton").interactable) << "the fireball disables nothing";
    }
}

TEST(FireBallTest, PressingTwiceSpendsTwoForTheSamePower) {
    PlayGame g([](DataContainer& d) {
        d.FireBallAmount(2);
        d.FireBallLVL(2);
    });
    g.Press("FireBallButton");
    g.Press("FireBallButton");
    EXPECT_EQ(g.data().FireBallAmount(), 0);
    EXPECT_EQ(g.Get<BallControler>("Ball").ballPower, 3);
    g.Press("FireBallButton");
    EXPECT_EQ(g.data().FireBallAmount(), 0) << "none left: nothing more is spent";
}

TEST(FireBallTest, ThePowerLastsThroughAnAnchorRoundAndEndsAtTheReturnHome) {
    PlayGame g([](DataContainer& d) {
        d.FireBallAmount(1);
        d.AnchorAmount(1);
    });
    auto& ball = g.Get<BallControler>("Ball");
    g.engine->RunFor(0.5);
    g.Press("FireBallButton");
    g.Press("AnchorButton");
    g.engine->Step();
    g.TapWorld(g.Object("Marker4").transform().position());
    while (!g.Object("Ball").activeSelf() && g.engine->clock().Now() < 10) g.engine->Step();
    ASSERT_TRUE(g.Object("Ball").activeSelf());
    EXPECT_EQ(ball.ballPower, 2) << "the ball never flew, so the power stays";

    // The next shot carries it; the return home takes it away.
    g.engine->RunFor(0.5);
    Vec3 home = g.Object("Ball").transform().position();
    Vec3 down = Camera::main()->WorldToScreenPoint({home.x + 5, home.y - 40, 0});
    auto& in = g.engine->Module<Input>();
    in.Down(0, {down.x, down.y});
    g.engine->Step();
    in.Up(0, {down.x, down.y});
    g.engine->Step();
    ASSERT_EQ(PlayGame::Count("launch"), 1);
    EXPECT_EQ(Trace::Parsed("launch")[0]["power"], 2);
    while (PlayGame::Count("ball_home") == 0 && g.engine->clock().Now() < 30) g.engine->Step();
    ASSERT_EQ(PlayGame::Count("ball_home"), 1);
    EXPECT_EQ(ball.ballPower, 1);
}

// Touch and the power-up buttons come back only with the ball home and the round's row risen, never
// in flight: not when the new row's fade ends mid-flight, not for a second drag, not in the first
// row's rise nor in the rise after an anchor round. Played on a field full of bubbles.
TEST(PowerUpButtonsTest, BallAndButtonsComeBackOnlyWithTheBallHomeAndTheRowRisen) {
    PlayGame g(
        [](DataContainer& d) {
            d.FireBallAmount(3);
            Anchors(d, 1);
        },
        {}, 3, /*untilReady=*/false);
    auto& ball = g.Get<BallControler>("Ball");
    auto& anchor = g.Get<Button>("AnchorButton");
    auto& fire = g.Get<Button>("FireBallButton");
    auto& in = g.engine->Module<Input>();
    auto screen = [](Vec3 w) { return Camera::main()->WorldToScreenPoint(w).xy(); };
    auto drag = [&](Vec3 to) {
        in.Down(0, screen(BallControler::kHome + Vec3{0, -6, 0}));
        g.engine->Step();
        in.Move(0, screen(to));
        g.engine->Step();
        in.Up(0, screen(to));
        g.engine->Step();
    };
    // Nothing can be aimed or pressed until the rise has ended; then both come back.
    auto throughTheRise = [&](const char* when) {
        int frames = 0;
        for (; NormalBubbleHandler::AnyRising() && frames < 60; ++frames) {
            EXPECT_FALSE(ball.touchAllowed) << when;
            EXPECT_FALSE(anchor.interactable || fire.interactable) << when;
            g.engine->Step();
        }
        ASSERT_LT(frames, 60) << when;
        for (int i = 0; i < 3 && !g.Ready(); ++i) g.engine->Step();
        EXPECT_TRUE(ball.touchAllowed) << when;
        EXPECT_TRUE(anchor.interactable && fire.interactable) << when;
    };
    ASSERT_TRUE(NormalBubbleHandler::AnyRising()) << "the first row rises at the start";
    throughTheRise("the first row's rise");

    int flightFrames = 0;
    const Vec3 aims[] = {{-10, 0, 0}, {12, -20, 0}, {-30, 30, 0}, {25, 10, 0}, {0, -40, 0}, {-5, 20, 0}};
    for (int shot = 0; shot < 6; ++shot) {
        SCOPED_TRACE(shot);
        if (shot == 2) g.Press("FireBallButton"); // a fireball flight too
        drag(aims[shot]);
        ASSERT_EQ(PlayGame::Count("launch"), shot + 1);
        for (int f = 0; PlayGame::Count("ball_home") <= shot; ++f) {
            ASSERT_LT(f, 60 * 20) << "the ball never came home";
            EXPECT_FALSE(ball.touchAllowed) << "touchable in flight, frame " << f;
            EXPECT_FALSE(anchor.interactable || fire.interactable)
                << "a power-up pressable in flight, frame " << f;
            if (f == 30)
                drag({20, -30, 0}); // a second drag mid-air
            else
                g.engine->Step();
            ++flightFrames;
        }
        EXPECT_EQ(PlayGame::Count("launch"), shot + 1) << "one drag, one launch";
        throughTheRise("the rise after the return");
    }
    EXPECT_GT(flightFrames, 6 * 30) << "the flights outlast the new rows' fade";

    // An anchor round: the ball comes back with the anchor's row and waits for its rise.
    g.Press("AnchorButton");
    ASSERT_TRUE(g.Object("AnchorMarker").activeSelf());
    g.TapWorld(g.Object("Marker3").transform().position());
    for (int f = 0; PlayGame::Count("anchor_floor") == 0; ++f) {
        ASSERT_LT(f, 60 * 10) << "the anchor never reached the floor";
        g.engine->Step();
    }
    EXPECT_TRUE(g.Object("Ball").activeSelf());
    throughTheRise("the rise after an anchor round");
    EXPECT_EQ(PlayGame::Count("anchor_round"), 1);
    EXPECT_EQ(PlayGame::Raises().back(), "onButtonEnable");
}

} // namespace
} // namespace tp
