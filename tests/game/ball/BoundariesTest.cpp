#include "tests/game/ball/PlayFixture.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/ball/WallSounds.hpp"
#include "game/core/DataContainer.hpp"
#include "game/flow/SceneLoaderUii.hpp"

using namespace tp;
using tp::test::PlayFixture;

namespace {

class BoundariesTest : public PlayFixture {};

TEST_F(BoundariesTest, WallBouncesRaiseThePitchOnlyWithSoundOn) {
    auto* audio = ballObject().GetComponent<AudioSource>();
    auto& wall = *engine.Find("LeftWall")->GetComponent<WallSounds>();
    GameObject& stranger = engine.activeScene().Create("pebble");
    Collision2D byBall, byOther;
    byBall.gameObject = &ballObject();
    byOther.gameObject = &stranger;
    wall.OnCollisionEnter2D(byBall);
    wall.OnCollisionEnter2D(byBall);
    wall.OnCollisionEnter2D(byOther);
    EXPECT_NEAR(audio->pitch, 1.10f, 1e-6);
    EXPECT_TRUE(audio->isPlaying());
    audio->Stop();
    DataContainer::instance->Sound(false);
    wall.OnCollisionEnter2D(byBall);
    EXPECT_NEAR(audio->pitch, 1.10f, 1e-6);
    EXPECT_FALSE(audio->isPlaying());
}

TEST_F(BoundariesTest, ABubbleAtTheCeilingStopsTheBallAndEndsTheGameAfterOneAndAHalfSeconds) {
    // A bubble moved up into the ceiling band, the way the rows rise.
    auto bubble = [&](float x) -> GameObject& {
        GameObject& b = engine.activeScene().Create("bubble");
        b.tag = "Bubble";
        b.transform().SetPosition({x, 30, 0});
        b.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
        b.AddComponent<CircleCollider2D>().radius = 4.75f;
        return b;
    };
    GameObject& first = bubble(-10);
    GameObject& second = bubble(10);
    engine.Step();
    GameObject* loader = nullptr;
    for (auto& o : engine.activeScene().objects())
        if (o->name == "SceneLoaderUi") loader = o.get();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->activeSelf());
    SceneLoaderUii::loader.reset();
    first.transform().SetPosition({-10, 54.5f, 0});
    engine.Step(2);
    EXPECT_FALSE(ballObject().GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(ball().enabled());
    for (auto* t : ball().Trails()) EXPECT_FALSE(t->emitting);
    EXPECT_TRUE(loader->activeSelf());
    EXPECT_TRUE(SceneLoaderUii::loader); // the menu scene is loading in the background
    engine.RunFor(0.5);
    second.transform().SetPosition({10, 54.5f, 0});
    engine.RunFor(1.1);
    EXPECT_EQ(Raises("onGameoverActivated"), 1);
    engine.RunFor(0.5);
    // One routine per bubble that reached the ceiling, each 1.5 s after its entry.
    auto overs = Trace::Parsed("game_over");
    auto reached = Trace::Parsed("ceiling_reached");
    ASSERT_EQ(overs.size(), 2u);
    ASSERT_EQ(reached.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(overs[i]["t"].get<double>() - reached[i]["t"].get<double>(), 1.5, 1e-6);
    // A touch after the game over aims nothing.
    Tap(BallControler::kHome + Vec3{0, -30, 0});
    EXPECT_TRUE(Trace::Parsed("launch").empty());
}

TEST_F(BoundariesTest, AnAnchorThroughTheFloorShowsTheBallThenStartsARoundAndGoesFiveSecondsLater) {
    auto faller = [&](const char* tag) -> GameObject& {
        GameObject& o = engine.activeScene().Create(tag);
        o.tag = tag;
        o.transform().SetPosition({0, -40, 0});
        o.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
        o.AddComponent<CircleCollider2D>().radius = 2;
        return o;
    };
    GameObject& anchor = faller("Anchor");
    GameObject& pebble = faller("Untagged");
    Ref<GameObject> anchorRef = &anchor;
    engine.Step();
    anchor.transform().SetPosition({0, -62, 0});
    pebble.transform().SetPosition({5, -62, 0});
    engine.Step(2);
    std::vector<std::string> raised;
    for (auto& j : Trace::Parsed("raise")) raised.push_back(j["name"]);
    // The spawner answers with its row; the pebble raises nothing.
    EXPECT_EQ(raised, (std::vector<std::string>{"onEnableBall", "onGeneratBubble", "onSpawnEnded"}));
    EXPECT_TRUE(Trace::Parsed("ball_home").empty());
    engine.RunFor(4.9);
    EXPECT_TRUE(anchorRef);
    engine.RunFor(0.15);
    EXPECT_FALSE(anchorRef);
}

} // namespace
