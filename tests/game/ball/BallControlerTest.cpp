#include "tests/game/ball/PlayFixture.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/ball/BallVFX.hpp"
#include "game/ball/BottomWall.hpp"
#include "game/core/GameEvents.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/scenes/AnimationsBall.hpp"

using namespace tp;
using tp::test::PlayFixture;

namespace {

constexpr Vec3 kHome = BallControler::kHome;

class BallTest : public PlayFixture {
  protected:
    // The ball on its own: no rows, so no bubble ever meets it.
    void SetUp() override {
        PlayFixture::SetUp();
        GameObject& spawner = *engine.Find("SpawnerBubble");
        GameEvents::current->onGeneratBubble -= GameEvents::Handler(spawner.GetComponent<SpawnerBubble>(),
                                                                    &SpawnerBubble::Current_onGeneratBubble);
        Destroy(spawner);
        for (GameObject* b : engine.FindGameObjectsWithTag("Bubble")) Destroy(*b);
        engine.Step();
        Log::Clear();
        Trace::Capture();
    }
    // Zones the ball would pass on its way down; a flight "without contact" needs them gone.
    void RemoveZones() {
        for (const char* name : {"TopFrame", "ShakeWall", "BottomWall"}) engine.Find(name)->SetActive(false);
    }
    bool Launched() { return !Trace::Parsed("launch").empty(); }
    bool DotsShown() {
        auto* vfx = ballObject().GetComponent<BallVFX>();
        return vfx->m_dotArray.front()->activeSelf();
    }
    Rigidbody2D& body() { return *ballObject().GetComponent<Rigidbody2D>(); }
    bool ReadyIdle() {
        return engine.Find("ReadyAnimation")->GetComponent<Animator>()->GetBool("ReadyAnimationIdle");
    }
};

TEST_F(BallTest, ALaunchWithoutContactComesHomeExactlyTwoSecondsLater) {
    RemoveZones();
    // The interface's touch box reaches over the waiting ball; it is no trigger the ball can enter.
    engine.Find("TouchCollider")->GetComponent<BoxCollider2D>()->size = {120, 30};
    Tap(kHome + Vec3{-20, -15, 0}); // towards the wall: it is no bubble, so it does not reset the countdown
    ASSERT_TRUE(Launched());
    EXPECT_FALSE(body().frozen());
    EXPECT_TRUE(ReadyIdle());
    EXPECT_FALSE(ball().touchAllowed);
    engine.RunFor(2.5);
    auto home = Trace::Parsed("ball_home");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0]["cause"], "countdown");
    EXPECT_DOUBLE_EQ(home[0]["t"].get<double>() - Trace::Parsed("launch")[0]["t"].get<double>(), 2.0);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Raises("onGeneratBubble"), 1);
    EXPECT_EQ(Raises("onButtonDisable"), 1);
    // Home as it left: frozen, shape off, plain ball, calm bounce and pitch.
    EXPECT_EQ(ballObject().transform().position(), kHome);
    EXPECT_TRUE(body().frozen());
    EXPECT_FALSE(ballObject().GetComponent<CircleCollider2D>()->enabled());
    EXPECT_FALSE(ReadyIdle());
    EXPECT_EQ(ball().ballPower, 1);
    EXPECT_FLOAT_EQ(ball().bounceMaterial->bounciness(), 0.57f);
    EXPECT_EQ(ballObject().GetComponent<AudioSource>()->pitch, 1.0f);
}

TEST_F(BallTest, FloorReturnsCountTowardsOnLerpAndCountdownReturnsDoNot) {
    GameObject& button = engine.activeScene().Create("AnchorButton");
    auto& anim = button.AddComponent<Animator>();
    anim.runtimeAnimatorController = AnchorButtonController();
    auto& floor = *engine.Find("BottomWall")->GetComponent<BottomWall>();
    floor.anchor = &anim;
    auto launchDown = [&] {
        ball().touchAllowed = true; // what a bubble finishing its rise does
        Drag(kHome + Vec3{0, -5, 0}, kHome + Vec3{0, -30, 0});
        engine.RunFor(1.5);
    };
    for (int i = 0; i < 4; ++i) launchDown();
    EXPECT_EQ(floor.AnchorUIAnimation, 4);
    // A countdown return in between: no floor, no count.
    GameObject* floorObject = engine.Find("BottomWall");
    RemoveZones();
    launchDown();
    engine.RunFor(1.0);
    floorObject->SetActive(true);
    EXPECT_EQ(floor.AnchorUIAnimation, 4);
    EXPECT_EQ(anim.currentState(), "Idle");
    ball().touchAllowed = true;
    Drag(kHome + Vec3{0, -5, 0}, kHome + Vec3{0, -30, 0});
    for (int i = 0; i < 90 && floor.AnchorUIAnimation != 0; ++i) engine.Step();
    engine.Step(); // the animator takes the trigger in its next tick
    EXPECT_EQ(anim.currentState(), "Lerp");
    EXPECT_EQ(floor.AnchorUIAnimation, 0);
    engine.RunFor(3); // the floor stops the countdown: one round per return
    std::vector<std::string> causes;
    for (auto& j : Trace::Parsed("ball_home")) causes.push_back(j["cause"]);
    EXPECT_EQ(causes, (std::vector<std::string>{"floor", "floor", "floor", "floor", "countdown", "floor"}));
    EXPECT_EQ(Raises("onGeneratBubble"), 6);
}

TEST_F(BallTest, TouchesInsideTheTouchColliderAreIgnoredInEveryPhase) {
    Vec3 inBox = engine.Find("TouchCollider")->transform().position() + Vec3{10, 0, 0};
    Vec3 outside = kHome + Vec3{-20, -20, 0};
    // Down inside: no dots, nothing armed; up inside: nothing launched.
    Tap(inBox);
    EXPECT_FALSE(DotsShown());
    EXPECT_FALSE(ball().endAllowed);
    EXPECT_FALSE(Launched());
    // Down outside arms the launch; a move into the box changes nothing, and a lift there launches
    // nothing but ends the aim: the dots go.
    input().Down(0, Screen(outside));
    engine.Step();
    EXPECT_TRUE(ball().endAllowed);
    EXPECT_TRUE(DotsShown());
    Vec3 dir = ball().direction;
    input().Move(0, Screen(inBox));
    engine.Step();
    EXPECT_TRUE(DotsShown());
    input().Up(0, Screen(inBox));
    engine.Step();
    EXPECT_EQ(ball().direction, dir);
    EXPECT_TRUE(ball().endAllowed);
    EXPECT_FALSE(Launched());
    EXPECT_TRUE(body().frozen());
    EXPECT_FALSE(DotsShown());
}

// Whenever an aim ends without a launch the dots go: a lift in the box (above), a touch the system
// cancels, the controller switched off by the game's end, the ball hidden for an anchor round.
TEST_F(BallTest, AnAimEndedWithoutALaunchTakesTheDotsAway) {
    Vec3 finger = kHome + Vec3{-15, -30, 0};
    input().Down(0, Screen(finger));
    engine.Step();
    Vec3 dir = ball().direction;
    input().Cancel(0, Screen(finger + Vec3{10, 0, 0}));
    engine.Step();
    EXPECT_FALSE(DotsShown());
    EXPECT_TRUE(ball().endAllowed);
    EXPECT_EQ(ball().direction, dir);
    EXPECT_FALSE(Launched());

    GameObject& obj = ballObject();
    BallControler& ctl = ball();
    BallVFX& vfx = *obj.GetComponent<BallVFX>();
    for (bool hideObject : {false, true}) {
        input().Down(0, Screen(finger));
        engine.Step();
        ASSERT_TRUE(DotsShown());
        if (hideObject)
            obj.SetActive(false);
        else
            ctl.SetEnabled(false);
        EXPECT_FALSE(vfx.m_dotArray.front()->activeSelf()) << (hideObject ? "ball hidden" : "controller off");
        input().Up(0, Screen(finger));
        engine.Step();
        obj.SetActive(true);
        ctl.SetEnabled(true);
        EXPECT_FALSE(Launched());
    }
}

TEST_F(BallTest, AFingerAlreadyDownWhenTouchIsAllowedLaunchesNothing) {
    ball().touchAllowed = false;
    input().Down(0, Screen(kHome + Vec3{0, -30, 0}));
    engine.Step();
    ball().touchAllowed = true;
    input().Move(0, Screen(kHome + Vec3{5, -30, 0}));
    engine.Step();
    input().Up(0, Screen(kHome + Vec3{5, -30, 0}));
    engine.Step();
    EXPECT_FALSE(Launched());
    EXPECT_TRUE(ball().touchAllowed);
}

TEST_F(BallTest, AimIsMeasuredInViewportUnitsAndUpwardAimsGetFifteenMore) {
    // 10 left and 10 below the ball on a 9:16 screen: flatter than 45 degrees.
    Drag(kHome + Vec3{0, -1, 0}, kHome + Vec3{-10, -10, 0});
    EXPECT_NEAR(ball().direction.x, -0.872f, 1e-3);
    EXPECT_NEAR(ball().direction.y, -0.490f, 1e-3);
    auto launch = Trace::Parsed("launch").at(0);
    const float force = ball().Force; // the scene's
    EXPECT_NEAR(launch["impulse"][0].get<double>(), -0.872 * force, 0.2);

    struct Case {
        Vec3 direction;
        float strength;
    };
    const Case cases[] = {
        {{0.6f, 0.8f, 0}, force + 15}, {{1, 0, 0}, force}, {{0, -1, 0}, force}, {{0, 0, 0}, force}};
    for (const Case& c : cases) {
        Trace::Capture();
        ball().direction = c.direction;
        ball().MovePlayerInDirection();
        auto j = Trace::Parsed("launch").at(0);
        EXPECT_NEAR(j["impulse"][0].get<double>(), c.direction.x * c.strength, 1e-3);
        EXPECT_NEAR(j["impulse"][1].get<double>(), c.direction.y * c.strength, 1e-3);
    }
}

TEST_F(BallTest, ALiftWithoutAMoveLaunchesWithTheUnnormalizedDistance) {
    RemoveZones();
    Tap(kHome + Vec3{-10, 0, 0});
    // 10 units of the 84-unit view of 9:16 (the field's narrowest): 0.119 of a viewport width.
    EXPECT_NEAR(ball().direction.x, -10.0f / 84, 1e-4);
    // Touches are kept to an eighth of a pixel: up to 1/16 px, 0.005 units, off the exact point.
    EXPECT_NEAR(Trace::Parsed("launch").at(0)["impulse"][0].get<double>(), -10.0 / 84 * ball().Force, 0.05);
}

TEST_F(BallTest, BouncinessClimbsWithEveryContactAndASettledReturnPutsItBack) {
    GameObject& bubble = engine.activeScene().Create("bubble");
    bubble.tag = "Bubble";
    Collision2D hit;
    hit.gameObject = &bubble;
    const float expected[] = {1.27f, 1.97f, 2.67f, 3.67f, 4.67f, 6.67f, 8.67f, 10.67f, 10.67f};
    ball().time = 2;
    for (float b : expected) {
        ball().OnCollisionEnter2D(hit);
        EXPECT_NEAR(ball().bounceMaterial->bounciness(), b, 1e-4);
    }
    EXPECT_EQ(ball().time, 0); // a bubble contact restarts the countdown
    RemoveZones();
    Tap(kHome + Vec3{20, 0, 0});
    engine.RunFor(2.1);
    EXPECT_EQ(Trace::Parsed("ball_home").size(), 1u);
    EXPECT_FLOAT_EQ(ball().bounceMaterial->bounciness(), 0.57f);
}

} // namespace
