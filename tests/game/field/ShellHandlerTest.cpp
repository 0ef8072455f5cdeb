#include "game/field/ShellHandler.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "game/scenes/FieldTuning.hpp"
#include "tests/game/field/FieldFixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tp;
using test::Field;

namespace {

GameObject& Receiver() {
    GameObject* r = GameObject::FindWithTag("ShellReciever");
    if (!r) throw std::runtime_error("no shell receiver in the field");
    return *r;
}
ShellHandler& PlaceShell(Vec3 at) {
    return *Instantiate(Resources::Load("Prefab/shell"), at, {}).GetComponent<ShellHandler>();
}
void Enter(ShellHandler& shell, GameObject& area) {
    shell.OnTriggerEnter2D(*area.GetComponent<Collider2D>());
}

TEST(ShellHandler, CountedOnceByTheReceiverAndRemoved) {
    for (bool sound : {true, false}) {
        Field f;
        f.data().Sound(sound);
        ShellHandler& shell = PlaceShell({0, 0, 0});
        Ref<GameObject> obj = &shell.gameObject();
        EXPECT_EQ(shell.gameManager.Get(), &f.manager());
        Enter(shell, Receiver()); // outside a frame the removal is immediate
        EXPECT_FALSE(obj);
        EXPECT_EQ(f.manager().Shell(), 1);
        EXPECT_EQ(Receiver().GetComponent<AudioSource>()->isPlaying(), sound);
        EXPECT_EQ(Trace::Parsed("shell_counted").size(), 1u);
    }
}

TEST(ShellHandler, OtherAreasAreIgnored) {
    Field f;
    ShellHandler& shell = PlaceShell({0, 0, 0});
    GameObject& zone = f.scene().Create("zone");
    zone.tag = "ShakeWall";
    zone.AddComponent<BoxCollider2D>().isTrigger = true;
    Enter(shell, zone);
    f.engine.Step();
    EXPECT_EQ(f.manager().Shell(), 0);
    EXPECT_FALSE(shell.gameObject().IsDestroyed());
}

TEST(ShellHandler, RestsThenFliesToTheCounterFadingOut) {
    Field f;
    Receiver().GetComponent<Collider2D>()->SetEnabled(false); // watch the whole flight
    const Vec3 start{10, -20, 0};
    ShellHandler& shell = PlaceShell(start);
    auto& r = *shell.GetComponent<SpriteRenderer>();
    std::vector<float> alphas;
    Vec3 target = Camera::main()->ViewportToWorldPoint({0.05f, 0.92f, 0});
    for (int frame = 0; frame < 60 * 2; ++frame) {
        f.engine.Step();
        double t = f.engine.clock().Now() - 1.0 / 60; // seconds since the shell was placed
        if (t < 0.7 - 1e-9) { EXPECT_EQ(shell.transform().position(), start) << "resting at " << t; }
        if (alphas.empty() || alphas.back() != r.color.a) alphas.push_back(r.color.a);
    }
    Vec3 p = shell.transform().position();
    EXPECT_NEAR(p.x, target.x, 1e-3);
    EXPECT_NEAR(p.y, target.y, 1e-3);
    EXPECT_EQ(p.z, 0);
    ASSERT_EQ(alphas.size(), 34u) << "1.00, 0.97, ... 0.01";
    for (int i = 0; i < 34; ++i) EXPECT_NEAR(alphas[i], 1.0f - 0.03f * float(i), 1e-5);
}

TEST(ShellHandler, PlacedInsideTheReceiverIsCountedAtOnce) {
    Field f;
    Vec3 at = Receiver().transform().position();
    Ref<GameObject> shell = &PlaceShell(at).gameObject();
    f.engine.Step();
    EXPECT_EQ(f.manager().Shell(), 1) << "counted by the first physics step, before any flight";
    EXPECT_FALSE(shell);
    f.engine.RunFor(1.5);
    EXPECT_EQ(f.manager().Shell(), 1);
}

TEST(ShellHandler, ReleasedShellsReachTheCounterAndAreCountedOnceEach) {
    Field f;
    NormalBubbleHandler& ice = f.Place({10, -20, 0}, 10);
    f.engine.RunFor(0.5);
    f.Hit(ice);
    f.engine.RunFor(0.7 + 0.5 + 0.2);
    EXPECT_EQ(f.manager().Shell(), 3);
    auto counted = Trace::Parsed("shell_counted");
    ASSERT_EQ(counted.size(), 3u);
    for (int i = 1; i < 3; ++i)
        EXPECT_NEAR(counted[i]["t"].get<double>() - counted[i - 1]["t"].get<double>(), 0.05, 1.0 / 60 + 1e-6);
}

} // namespace
