// Frames between two ticks: where sprites are drawn on 90 and 120 Hz displays.
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tp;

namespace {

// A disc gliding right at a constant speed, without gravity, drawn (but not painted: positions only).
struct Glide {
    Engine engine;
    RenderSystem& render = engine.Module<RenderSystem>();
    GameObject& disc = engine.activeScene().Create("disc");
    Rigidbody2D& body = disc.AddComponent<Rigidbody2D>();

    explicit Glide(float speed = 30) {
        render.drawing = false;
        disc.AddComponent<SpriteRenderer>();
        disc.AddComponent<CircleCollider2D>().radius = 1;
        body.gravityScale = 0;
        body.drag = 0;
        engine.Step();
        body.SetVelocity({speed, 0});
        engine.Step();
    }
    float DrawnX() const { return render.DrawnPosition(disc).x; }
};

TEST(Interpolation, FastDisplaysDrawEvenStepsEveryFrame) {
    for (int hz : {90, 120, 144}) {
        SCOPED_TRACE(hz);
        Glide g;
        std::vector<float> steps;
        float last = g.DrawnX();
        for (int i = 0; i < hz; ++i) {
            g.engine.Frame(1.0 / hz);
            float x = g.DrawnX();
            steps.push_back(x - last);
            last = x;
        }
        // 30 units a second: each frame shows 30/hz more, within a tenth, never none.
        auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_GT(*lo, 0.9f * 30 / hz);
        EXPECT_LT(*hi, 1.1f * 30 / hz);
        // Drawn one tick behind at most: never ahead of the simulation.
        EXPECT_LE(last, g.disc.transform().position().x + 1e-4f);
        EXPECT_GE(last, g.disc.transform().position().x - 30.0f / 60 - 1e-4f);
    }
}

TEST(Interpolation, AtTheTickRateEveryFrameShowsItsTickAsItIs) {
    Glide g;
    for (int i = 0; i < 30; ++i) {
        g.engine.Frame(1.0 / 60);
        EXPECT_EQ(g.engine.clock().Frame(), std::uint64_t(i + 3));
        EXPECT_EQ(g.DrawnX(), g.disc.transform().position().x);
    }
}

TEST(Interpolation, ABodyPutInPlaceByCodeIsDrawnThereAtOnce) {
    struct Case {
        const char* what;
        bool parent; // the sprite on a child of the body
    };
    for (Case c : {Case{"the body's own sprite", false}, Case{"a child's sprite", true}}) {
        SCOPED_TRACE(c.what);
        Glide g;
        GameObject* drawn = &g.disc;
        if (c.parent) {
            drawn = &g.engine.activeScene().Create("glow");
            drawn->SetParent(&g.disc);
            drawn->AddComponent<SpriteRenderer>();
        }
        for (int i = 0; i < 9; ++i) g.engine.Frame(1.0 / 120);
        // Sent home by a behaviour of the next tick, as the ball is.
        struct Home : Behaviour {
            void Update() override {
                if (!done) transform().SetPosition({-50, 20, 0}), done = true;
            }
            bool done = false;
        };
        g.disc.AddComponent<Home>();
        std::uint64_t tick = g.engine.clock().Frame();
        while (g.engine.clock().Frame() == tick) g.engine.Frame(1.0 / 120);
        Vec3 at = g.render.DrawnPosition(*drawn);
        EXPECT_FLOAT_EQ(at.x, -50);
        EXPECT_FLOAT_EQ(at.y, 20);
        // And in the frame between this tick and the next, where it glides on from there.
        g.engine.Frame(1.0 / 120);
        EXPECT_NEAR(g.render.DrawnPosition(*drawn).x, -50, 0.01f);
    }
}

TEST(Interpolation, CodeThatMovesAnObjectEveryTickIsDrawnBetweenItsSteps) {
    // A bubble's rise or a shell's flight: no dynamic body, its Transform set by a routine every tick.
    Engine engine;
    auto& render = engine.Module<RenderSystem>();
    render.drawing = false;
    GameObject& o = engine.activeScene().Create("riser");
    o.AddComponent<SpriteRenderer>();
    struct Rise : Behaviour {
        void Update() override { transform().SetPosition(transform().position() + Vec3{0, 2, 0}); }
    };
    o.AddComponent<Rise>();
    engine.Step(3);
    float last = render.DrawnPosition(o).y;
    for (int i = 0; i < 12; ++i) {
        engine.Frame(1.0 / 120);
        float y = render.DrawnPosition(o).y;
        EXPECT_NEAR(y - last, 1.0f, 1e-3f) << "frame " << i;
        last = y;
    }
    render.interpolate = false;
    engine.Frame(1.0 / 120);
    EXPECT_EQ(render.DrawnPosition(o).y, o.transform().position().y);
}

// What stands still is not worked out again each tick: once it moves, by its own Transform or a
// parent's, it slides from where it stood.
TEST(Interpolation, WhatStoodStillAndThenMovesSlidesFromWhereItStood) {
    struct Rise : Behaviour {
        void Update() override { transform().SetPosition(transform().position() + Vec3{0, 2, 0}); }
    };
    for (bool child : {false, true}) {
        SCOPED_TRACE(child ? "a child's sprite" : "its own sprite");
        Engine engine;
        auto& render = engine.Module<RenderSystem>();
        render.drawing = false;
        GameObject& mover = engine.activeScene().Create("mover");
        GameObject* drawn = &mover;
        if (child) {
            drawn = &engine.activeScene().Create("glow");
            drawn->SetParent(&mover);
        }
        drawn->AddComponent<SpriteRenderer>();
        auto& rise = mover.AddComponent<Rise>();
        rise.SetEnabled(false);
        engine.Step(5);
        float rest = render.DrawnPosition(*drawn).y, last = rest;
        rise.SetEnabled(true);
        std::vector<float> steps;
        for (int i = 0; i < 12; ++i) {
            engine.Frame(1.0 / 120);
            float y = render.DrawnPosition(*drawn).y;
            if (y != rest) steps.push_back(y - last);
            last = y;
        }
        ASSERT_GE(steps.size(), 10u);
        for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 1.0f, 1e-3f) << "step " << i;
    }
}

} // namespace

// What the tick before did not draw starts where it is: an object of a new scene in the slot of one just
// gone (which was moving), and one hidden for a tick and shown again elsewhere.
TEST(Interpolation, WhatIsNewOrShownAgainIsDrawnWhereItIs) {
    struct Rise : Behaviour {
        void Update() override { transform().SetPosition(transform().position() + Vec3{0, 2, 0}); }
    };
    SceneManager::Register(180, "next", [](Scene& s) { s.Create("second").AddComponent<SpriteRenderer>(); });
    for (bool reborn : {true, false}) {
        SCOPED_TRACE(reborn ? "new in a freed slot" : "shown again");
        Engine engine;
        auto& render = engine.Module<RenderSystem>();
        render.drawing = false;
        GameObject* o = &engine.activeScene().Create("first");
        o->AddComponent<SpriteRenderer>();
        o->AddComponent<Rise>();
        engine.Step(3);
        if (reborn) {
            std::uint32_t slot = o->Id().index;
            engine.LoadSceneNow(180);
            o = GameObject::Find("second");
            ASSERT_TRUE(o);
            ASSERT_EQ(o->Id().index, slot); // the freed slot, as the id table hands them out
        } else {
            o->SetActive(false);
            engine.Step();
            o->SetActive(true);
        }
        o->transform().SetPosition({0, 100, 0});
        engine.Frame(1.0 / 120); // its first tick, drawn half a tick before it
        EXPECT_EQ(render.DrawnPosition(*o).y, o->transform().position().y);
    }
}
