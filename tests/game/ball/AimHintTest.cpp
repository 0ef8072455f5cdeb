// The first game's aiming lesson, in the real play scene: when it shows, what ends it, and that it never
// changes the game.
#include "engine/render/SpriteRenderer.hpp"
#include "game/ball/BallControler.hpp"
#include "game/share/StateHash.hpp"
#include "tests/game/PlayGame.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace tp {
namespace {

using test::PlayGame;

bool Shown(PlayGame& g, const char* path) {
    GameObject* o = g.AnyObject(path);
    return o && o->activeInHierarchy();
}
float FingerAlpha(PlayGame& g) {
    return g.Get<SpriteRenderer>("AimHint/Finger").color.a;
}
// A drag from below the ball and a lift: the launch.
void Launch(PlayGame& g) {
    g.TapWorld({-10, 0, 0});
}

TEST(AimHintTest, ANewPlayersFirstGameTeachesUntilTheFirstLaunchAndNeverAgain) {
    PlayGame g; // an empty folder: a new player
    EXPECT_NE(g.File("HINTS").find(R"(\"aimHintSeen\":false)"), std::string::npos)
        << "written at once, so a first game left before its launch still owes the lesson";

    // One cycle: the finger drags from the ball, the dots appear behind it, and it lifts.
    const Vec3 ball = g.Object("Ball").transform().position();
    float farthest = 0;
    std::size_t mostDots = 0;
    bool lifted = false;
    for (int f = 0; f < 180; ++f) {
        g.engine->Step();
        ASSERT_TRUE(Shown(g, "AimHint/Finger") && Shown(g, "Canvas/AimHintCaption"));
        Vec3 at = g.Object("AimHint/Finger").transform().position();
        farthest = std::max(farthest, ball.y - at.y);
        std::size_t dots = 0;
        for (int i = 1; i <= 8; ++i)
            dots += g.Get<SpriteRenderer>("AimHint/Dot" + std::to_string(i)).color.a > 0.5f;
        mostDots = std::max(mostDots, dots);
        lifted = lifted || FingerAlpha(g) == 0;
    }
    EXPECT_GT(farthest, 15) << "the finger drags well away from the ball";
    EXPECT_EQ(mostDots, 8u) << "with the whole line of dots behind it";
    EXPECT_TRUE(lifted);

    Launch(g);
    EXPECT_FALSE(Shown(g, "AimHint/Finger"));
    EXPECT_FALSE(Shown(g, "Canvas/AimHintCaption"));
    EXPECT_TRUE(g.data().AimHintSeen());
    EXPECT_NE(g.File("HINTS").find(R"(\"aimHintSeen\":true)"), std::string::npos);

    // The next game, in the same run.
    g.engine->LoadSceneNow(1);
    g.engine->Step(10);
    EXPECT_FALSE(Shown(g, "AimHint/Finger"));
    EXPECT_FALSE(Shown(g, "Canvas/AimHintCaption"));
}

TEST(AimHintTest, AnAnchorRoundIsNoLaunchAndHidesTheLessonWhileTheBallIsAway) {
    PlayGame g([](DataContainer& d) { d.AnchorAmount(1); });
    g.engine->RunFor(1); // the first row has risen: the buttons are pressable
    g.Press("AnchorButton");
    ASSERT_FALSE(Shown(g, "Ball")) << "the anchor round has begun";
    g.engine->RunFor(1);
    EXPECT_FALSE(Shown(g, "Canvas/AimHintCaption"));
    EXPECT_EQ(FingerAlpha(g), 0);
    EXPECT_FALSE(g.data().AimHintSeen());
    EXPECT_NE(g.File("HINTS").find(R"(\"aimHintSeen\":false)"), std::string::npos);
}

// The same touches give the same game, bit for bit, whether or not the player is shown the lesson: a
// replay on other saves than the game's must end where the game ended.
TEST(AimHintTest, ShowingTheLessonChangesNothingOfTheGame) {
    auto play = [](bool taught) {
        PlayGame g([taught](DataContainer& d) { d.AimHintSeen(taught); });
        EXPECT_EQ(Shown(g, "Canvas/AimHintCaption"), !taught);
        g.engine->RunFor(1); // the first row has risen: the ball takes touches
        Launch(g);
        g.engine->RunFor(5);
        return StateHash::Of(*g.engine);
    };
    std::uint64_t first = play(false);
    EXPECT_EQ(play(true), first);
}

} // namespace
} // namespace tp
