#include "game/field/NormalBubbleHandler.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/platform/RecordingAndroidBridge.hpp"
#include "game/field/LockBubbleUnlocker.hpp"
#include "game/scenes/FieldTuning.hpp"
#include "tests/game/PlayGame.hpp"
#include "tests/game/field/FieldFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tp;
using test::Field;

namespace {

const Vec3 kMid{0, 0, 0}; // well inside the field, far from the first row

const Sprite* Shown(NormalBubbleHandler& b) {
    return b.GetComponent<SpriteRenderer>()->sprite;
}
const Sprite* SpriteOf(NormalBubbleHandler& b, int n) {
    const Sprite* all[] = {b._1, b._2, b._3, b._4, b._5, b._6, b._7, b._8, b._9, b._10};
    return all[n - 1];
}
bool Gone(NormalBubbleHandler& b) {
    return b.GetComponent<CircleCollider2D>()->enabled() == false;
}
int Count(std::string_view event) {
    return int(Trace::Parsed(event).size());
}
Animator& LockAnimator(NormalBubbleHandler& b) {
    return *b.lockGameobject->GetComponent<Animator>();
}

struct VibrationLog {
    RecordingAndroidBridge bridge;
    VibrationLog() { AndroidBridge::Use(&bridge); }
    ~VibrationLog() { AndroidBridge::Use(nullptr); }
    int vibrations() const {
        auto t = bridge.Texts();
        return int(std::count(t.begin(), t.end(), "CallVoidMethod vibrate 100"));
    }
};

TEST(NormalBubbleHandler, TemplateCarriesWhatTheBubbleNeeds) {
    Field f;
    NormalBubbleHandler& b = f.Place(kMid, 4);
    EXPECT_TRUE(b.gameObject().CompareTag("Bubble"));
    for (int n = 1; n <= 10; ++n) EXPECT_NE(SpriteOf(b, n), nullptr) << n;
    EXPECT_EQ(Shown(b), b._4);
    EXPECT_NE(b.plus1, nullptr);
    EXPECT_NE(b.shell, nullptr);
    EXPECT_NE(b.loseSprite, nullptr);
    EXPECT_TRUE(b.splashSound && b.iceSound && b.chainBreak);
    EXPECT_FALSE(b.GetComponent<Animator>()->enabled());
    EXPECT_FALSE(LockAnimator(b).enabled()) << "only lock bubbles animate their lock";
    b.BubbleLife(11);
    EXPECT_EQ(Shown(b), b._4) << "values outside 1 to 10 keep the picture";
}

TEST(NormalBubbleHandler, BallHitsLowerTheNumberByPowerAndBurstAtZero) {
    struct Case {
        int value, power;
        std::vector<int> shownAfterEachHit; ///< 0 = burst on that hit
        int lifeAtBurst;
    };
    const Case cases[] = {
        {3, 1, {2, 1, 0}, 0},
        {3, 4, {0}, -1},
        {5, 2, {3, 1, 0}, -1},
        {5, 3, {2, 0}, -1},
    };
    for (const Case& c : cases) {
        Field f;
        NormalBubbleHandler& b = f.Place(kMid, c.value);
        f.engine.RunFor(0.5);
        for (int shown : c.shownAfterEachHit) {
            f.Hit(b, c.power);
            if (shown > 0) {
                EXPECT_EQ(b.BubbleLife(), shown);
                EXPECT_EQ(Shown(b), SpriteOf(b, shown));
                EXPECT_FALSE(Gone(b));
            }
        }
        EXPECT_EQ(b.BubbleLife(), c.lifeAtBurst) << c.value << " at power " << c.power;
        EXPECT_EQ(Shown(b),
                  SpriteOf(b, c.shownAfterEachHit.size() > 1 ? *(c.shownAfterEachHit.end() - 2) : c.value))
            << "a burst keeps the last number on show";
        EXPECT_TRUE(Gone(b));
        EXPECT_EQ(f.manager().Score(), 1);
        EXPECT_EQ(Count("bubble_burst"), 1);
    }
}

TEST(NormalBubbleHandler, ABallFlyingIntoABubbleHitsItThroughThePhysics) {
    Field f;
    NormalBubbleHandler& b = f.Place({0, 0, 0}, 2);
    f.engine.RunFor(0.5);
    Vec3 at = b.transform().position();
    // A second ball, free and falling onto the bubble from above.
    GameObject& ball = f.scene().Create("Ball");
    ball.tag = "Ball";
    ball.AddComponent<BallControler>();
    ball.transform().SetPosition({at.x, at.y + 10, 0});
    auto& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>().radius = 2;
    body.SetVelocity({0, -60});
    f.engine.RunFor(0.3);
    EXPECT_EQ(b.BubbleLife(), 1);
    EXPECT_EQ(Count("bubble_hit"), 1);
    EXPECT_GT(ball.transform().position().y, at.y) << "the ball bounced off";
}

TEST(NormalBubbleHandler, BurstPlaysTheSplashLeavesTheRoundsAndRemovesItself) {
    Field f;
    NormalBubbleHandler& b = f.Place(kMid, 1);
    f.engine.RunFor(0.5);
    Ref<GameObject> obj = &b.gameObject();
    float y = b.transform().position().y;
    f.Hit(b);
    EXPECT_TRUE(b.GetComponent<Animator>()->enabled());
    f.engine.Step();
    EXPECT_EQ(b.GetComponent<Animator>()->currentState(), "BubbleSplash");
    GameObject* popup = GameObject::Find("plus1");
    ASSERT_NE(popup, nullptr);
    EXPECT_NEAR(popup->transform().position().y, y + 6, 0.5); // it floats up as it fades
    f.hub().SpawnEnded();
    f.engine.Step(3);
    EXPECT_FLOAT_EQ(b.transform().position().y, y) << "a burst bubble rises no more";
    f.engine.RunFor(field::kSplashSeconds);
    EXPECT_FALSE(obj) << "the splash removes the bubble when it ends";
    f.engine.RunFor(field::kPlusSeconds);
    EXPECT_EQ(GameObject::Find("plus1"), nullptr) << "the popup removes itself";
}

TEST(NormalBubbleHandler, OneBurstInFourOnAverageReleasesAShell) {
    int shells = 0, bursts = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Field f(seed);
        for (int i = 0; i < 10; ++i) {
            NormalBubbleHandler& b = f.Place({float(i * 4 - 20), 0, 0}, 1);
            f.Hit(b);
            ++bursts;
        }
        shells += Count("shell_placed");
        for (auto& p : Trace::Parsed("shell_placed")) EXPECT_FLOAT_EQ(p["pos"][1].get<float>(), 0);
    }
    EXPECT_NEAR(double(shells) / bursts, 0.25, 0.06);
}

TEST(NormalBubbleHandler, LockBubbleBreaksItsLockOnceThenUnlockedLetsHitsCount) {
    Field f;
    NormalBubbleHandler& b = f.Place(kMid, 2, true);
    f.engine.RunFor(0.5);
    EXPECT_TRUE(LockAnimator(b).enabled());
    EXPECT_EQ(LockAnimator(b).currentState(), "Locked");
    f.Hit(b, 4);
    EXPECT_EQ(b.BubbleLife(), 2) << "a lock ignores the ball's power";
    EXPECT_TRUE(LockAnimator(b).IsTriggerSet("LockBreak") || LockAnimator(b).currentState() == "LockBreak");
    EXPECT_FALSE(b.flagLock);
    EXPECT_EQ(f.manager().Score(), 0);
    f.Hit(b);
    EXPECT_EQ(b.BubbleLife(), 2);
    EXPECT_EQ(Count("lock_break"), 1) << "the lock breaks once";
    b.lockGameobject->GetComponent<LockBubbleUnlocker>()->Unlocked();
    EXPECT_FALSE(b.IsLockBubble());
    f.Hit(b);
    EXPECT_EQ(b.BubbleLife(), 1);
}

// The chain has its own picture: on a new lock bubble it waits until the bubble has faded in, so no
// chain floats over an invisible bubble.
TEST(NormalBubbleHandler, ANewLockBubblesChainShowsOnlyOnceItsBubbleHasFadedIn) {
    Field f;
    NormalBubbleHandler& b = f.Place({5, test::kFloorY - 2.5f, 0}, 3, true);
    GameObject& chain = *b.lockGameobject->FindChild("Chain");
    auto& r = *b.GetComponent<SpriteRenderer>();
    bool shown = false;
    for (int frame = 0; frame < 40; ++frame) {
        f.engine.Step();
        if (chain.activeSelf()) { EXPECT_FLOAT_EQ(r.color.a, 0.95f) << "frame " << frame; }
        shown = shown || chain.activeSelf();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(LockAnimator(b).currentState(), "Locked");
}

TEST(NormalBubbleHandler, TheLockBreakAnimationEndsByUnlocking) {
    Field f;
    NormalBubbleHandler& b = f.Place(kMid, 3, true);
    f.engine.RunFor(0.5);
    f.Hit(b);
    f.engine.Step();
    EXPECT_EQ(LockAnimator(b).currentState(), "LockBreak");
    EXPECT_TRUE(b.IsLockBubble());
    f.engine.RunFor(field::kLockBreakSeconds + 0.05);
    EXPECT_FALSE(b.IsLockBubble());
    EXPECT_EQ(LockAnimator(b).currentState(), "Open");
    EXPECT_FALSE(b.lockGameobject->FindChild("Chain")->activeSelf()) << "the chain is gone";
}

TEST(NormalBubbleHandler, IceMeltsOnTheFirstHitThenCountsDownFromTen) {
    Field f;
    NormalBubbleHandler& b = f.Place(kMid, 10);
    f.engine.RunFor(0.5);
    float y = b.transform().position().y;
    f.Hit(b, 3);
    EXPECT_TRUE(b.iceMelted);
    EXPECT_EQ(b.BubbleLife(), 10);
    EXPECT_FALSE(Gone(b)) << "the ball keeps bouncing off a melting bubble";
    EXPECT_EQ(f.manager().Score(), 1);
    EXPECT_NEAR(GameObject::Find("plus1")->transform().position().y, y + 3, 0.5);
    f.engine.RunFor(0.2);
    auto shells = Trace::Parsed("shell_placed");
    ASSERT_EQ(shells.size(), 3u) << "three shells and no shell draw";
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(shells[i]["pos"][1].get<float>(), y + 2.0f * float(i));
        if (i > 0) {
            double gap = shells[i]["t"].get<double>() - shells[i - 1]["t"].get<double>();
            EXPECT_NEAR(gap, 0.05, 1.0 / 60 + 1e-6) << "0.05 s apart, on frame boundaries";
        }
    }
    f.Hit(b, 2);
    EXPECT_EQ(b.BubbleLife(), 8);
    EXPECT_EQ(Count("bubble_melt"), 1);
}

TEST(NormalBubbleHandler, AnchorBurstsEveryKindAtOnce) {
    struct Case {
        const char* name;
        int value;
        bool locked, melted;
        int iceShells;
    };
    for (Case c : {Case{"normal", 7, false, false, 0}, Case{"lock", 9, true, false, 0},
                   Case{"ice", 10, false, false, 3}, Case{"melted ice", 10, false, true, 3}}) {
        Field f;
        VibrationLog vib;
        NormalBubbleHandler& b = f.Place(kMid, c.value, c.locked);
        f.engine.RunFor(0.5);
        b.iceMelted = c.melted;
        GameObject& anchor = f.scene().Create("Anchor");
        anchor.tag = "Anchor";
        auto& area = anchor.AddComponent<BoxCollider2D>();
        area.isTrigger = true;
        b.OnTriggerEnter2D(area);
        f.engine.Step();
        EXPECT_TRUE(Gone(b)) << c.name;
        EXPECT_EQ(f.manager().Score(), 1) << c.name;
        EXPECT_EQ(b.lockGameobject->activeSelf(), c.value == 10) << c.name << ": the lock disappears";
        EXPECT_EQ(b.GetComponent<Animator>()->currentState(), c.value == 10 ? "IceMelt" : "BubbleSplash");
        f.engine.RunFor(0.2);
        int shells = Count("shell_placed");
        EXPECT_TRUE(shells == c.iceShells || shells == c.iceShells + 1) << c.name;
        EXPECT_EQ(vib.vibrations(), 0) << "the anchor never vibrates";
        EXPECT_EQ(Count("anchor_hit"), 1);
        // The camera's inducer hands out its stress after its delay.
        f.engine.RunFor(f.camera->GetComponent<TraumaInducer>()->Delay);
        EXPECT_GT(f.camera->GetComponent<StressReceiver>()->_trauma, 0) << c.name;
    }
}

TEST(NormalBubbleHandler, DoubleScoreCountsTwoForBurstsAndMelts) {
    for (bool x2 : {false, true}) {
        Field f;
        f.data().X2Score(x2);
        f.Hit(f.Place(kMid, 1));
        f.Hit(f.Place({10, 0, 0}, 10));
        EXPECT_EQ(f.manager().Score(), x2 ? 4 : 2);
    }
}

TEST(NormalBubbleHandler, SoundAndVibrationFollowTheSwitches) {
    for (bool sound : {false, true})
        for (bool vibration : {false, true}) {
            Field f;
            VibrationLog vib;
            f.data().Sound(sound);
            f.data().Vibration(vibration);
            auto& ballAudio = *f.ball->GetComponent<AudioSource>();
            NormalBubbleHandler& plain = f.Place(kMid, 3);
            f.Hit(plain);
            EXPECT_FLOAT_EQ(ballAudio.pitch, sound ? 1.05f : 1.0f);
            EXPECT_EQ(ballAudio.isPlaying(), sound);
            NormalBubbleHandler& lock = f.Place({10, 0, 0}, 3, true);
            f.Hit(lock);
            EXPECT_EQ(lock.GetComponent<AudioSource>()->isPlaying(), sound);
            EXPECT_EQ(vib.vibrations(), 0) << "plain hits and lock breaks never vibrate";
            NormalBubbleHandler& burst = f.Place({-10, 0, 0}, 1);
            f.Hit(burst);
            EXPECT_EQ(burst.GetComponent<AudioSource>()->isPlaying(), sound);
            EXPECT_EQ(burst.GetComponent<AudioSource>()->clip, sound ? burst.splashSound : nullptr);
            NormalBubbleHandler& ice = f.Place({20, 0, 0}, 10);
            f.Hit(ice);
            EXPECT_EQ(ice.GetComponent<AudioSource>()->clip, sound ? ice.iceSound : nullptr);
            EXPECT_EQ(vib.vibrations(), vibration ? 2 : 0) << "bursts and melts vibrate 100 ms";
            EXPECT_FLOAT_EQ(ballAudio.pitch, sound ? 1.05f : 1.0f) << "only standing hits raise the pitch";
        }
}

TEST(NormalBubbleHandler, RiseEndsTwelveHigherAndFadesInOnlyBelowTheLine) {
    struct Case {
        float endY;
        bool fades;
    };
    // Quarter units are exact in float, so the rise lands exactly on them.
    for (Case c : {Case{-53.25f, false}, Case{-53.5f, true}, Case{-40, false}, Case{-65.5f, true}}) {
        Field f;
        f.ballControler().touchAllowed = false;
        NormalBubbleHandler& b = f.Place({5, c.endY - 12, 0}, 2);
        auto& r = *b.GetComponent<SpriteRenderer>();
        std::vector<float> alphas;
        for (int frame = 0; frame < 40; ++frame) {
            f.engine.Step();
            if (alphas.empty() || alphas.back() != r.color.a) alphas.push_back(r.color.a);
            if (frame == 10) {
                EXPECT_TRUE(f.ballControler().touchAllowed)
                    << "touch comes with the rise's end, not the fade's";
            }
        }
        EXPECT_FLOAT_EQ(b.transform().position().y, c.endY);
        if (c.fades) {
            ASSERT_EQ(alphas.size(), 20u) << c.endY;
            for (int i = 1; i <= 19; ++i) EXPECT_FLOAT_EQ(alphas[i], 0.05f * float(i));
        } else {
            EXPECT_EQ(alphas, std::vector<float>{0.0f}) << "keeps the template's colour, " << c.endY;
        }
        EXPECT_TRUE(f.ballControler().touchAllowed);
    }
}

TEST(NormalBubbleHandler, TheShakeZoneMakesABubbleAndItsNeighboursTremble) {
    Field f;
    // High in the field, as bubbles one row below the ceiling are (the rise ends 12 higher).
    NormalBubbleHandler& a = f.Place({0, 16, 0}, 2);
    NormalBubbleHandler& near = f.Place({10, 16, 0}, 2);
    NormalBubbleHandler& far = f.Place({-30, 16, 0}, 2);
    f.engine.RunFor(0.5);
    auto trauma = [](NormalBubbleHandler& b) { return b.GetComponent<StressReceiver>()->_trauma; };
    auto& zone = *f.engine.Find("ShakeWall")->GetComponent<Collider2D>();
    std::size_t routines = f.engine.RunningRoutineCount();
    a.OnTriggerEnter2D(zone);
    a.OnTriggerEnter2D(zone);
    EXPECT_EQ(f.engine.RunningRoutineCount(), routines + 2 + 2)
        << "two shakers, each with its first hand-out";
    float camera = 0;
    for (int frame = 0; frame < 30; ++frame) {
        f.engine.Step();
        camera = std::max(camera, f.camera->GetComponent<StressReceiver>()->_trauma);
    }
    EXPECT_GT(trauma(a), 0);
    EXPECT_GT(trauma(near), 0) << "a neighbour trembles with it";
    EXPECT_EQ(trauma(far), 0);
    EXPECT_EQ(camera, 0) << "the view stays still";
}

TEST(NormalBubbleHandler, CeilingStopsEveryBubbleShakingAndShowsTheLoseLock) {
    Field f;
    NormalBubbleHandler& a = f.Place(kMid, 2);
    NormalBubbleHandler& b = f.Place({10, 0, 0}, 3);
    GameObject& top = f.scene().Create("TopFrame");
    top.tag = "TopWall";
    auto& area = top.AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    a.OnTriggerEnter2D(area);
    for (NormalBubbleHandler* h : {&a, &b}) {
        EXPECT_FALSE(h->GetComponent<TraumaInducer>()->enabled());
        EXPECT_FALSE(h->GetComponent<StressReceiver>()->enabled());
    }
    EXPECT_EQ(a.lockGameobject->GetComponent<SpriteRenderer>()->sprite, a.loseSprite);
    EXPECT_EQ(b.lockGameobject->GetComponent<SpriteRenderer>()->sprite, nullptr);
}

TEST(NormalBubbleHandler, LoseBlinksTwiceInOnePointSixSeconds) {
    Field f;
    NormalBubbleHandler& b = f.Place(kMid, 2);
    auto& r = *b.GetComponent<SpriteRenderer>();
    EXPECT_TRUE(b.Call("Lose"));
    std::vector<bool> shown;
    for (int frame = 0; frame < 120; ++frame) {
        f.engine.Step();
        if (shown.empty() || shown.back() != r.enabled()) shown.push_back(r.enabled());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(b.lockGameobject->GetComponent<SpriteRenderer>()->sprite, b.loseSprite);
}

} // namespace

namespace {

// Every bubble of a new row, frame by frame from its first frame on screen: invisible at first, then the
// fade's steps up to 0.95, never a frame brighter. The first row at the start and a row after a real
// launch alike.
TEST(NewRowTest, FadesInFromInvisibleWithoutAFrameAtFullAlpha) {
    test::PlayGame g({}, {}, 7, /*untilReady=*/false);
    struct Seen {
        Ref<GameObject> bubble;
        std::vector<float> alphas;
    };
    std::vector<Seen> seen;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            for (GameObject* b : g.engine->FindGameObjectsWithTag("Bubble")) {
                auto it = std::find_if(seen.begin(), seen.end(),
                                       [&](const Seen& s) { return s.bubble.Get() == b; });
                if (it == seen.end()) it = seen.insert(seen.end(), Seen{b, {}});
                if (it->alphas.size() < 30) it->alphas.push_back(b->GetComponent<SpriteRenderer>()->color.a);
            }
            g.engine->Step();
        }
    };
    watch(30); // the first row, seen from the frame after it was placed
    ASSERT_EQ(seen.size(), 3u);
    // A real launch, straight down; the ball's return spawns the next row.
    auto& in = g.engine->Module<Input>();
    Vec3 home = g.Object("Ball").transform().position();
    Vec3 at = Camera::main()->WorldToScreenPoint(home + Vec3{0, -30, 0});
    in.Down(0, {at.x, at.y});
    g.engine->Step();
    in.Up(0, {at.x, at.y});
    for (int i = 0; i < 600 && test::PlayGame::Count("ball_home") == 0; ++i) watch(1);
    ASSERT_EQ(test::PlayGame::Count("ball_home"), 1);
    watch(40);
    ASSERT_GT(seen.size(), 4u) << "a second row";
    for (const Seen& s : seen) {
        ASSERT_EQ(s.alphas.size(), 30u);
        EXPECT_EQ(s.alphas.front(), 0) << "shown before its fade";
        EXPECT_TRUE(std::is_sorted(s.alphas.begin(), s.alphas.end())) << "blinks";
        EXPECT_FLOAT_EQ(*std::max_element(s.alphas.begin(), s.alphas.end()), 0.95f);
    }
}

} // namespace
