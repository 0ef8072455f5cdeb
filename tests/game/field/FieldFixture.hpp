// The real play scene for the field's tests, headless at 1080 x 1920, seeded,
// with the trace captured, and helpers to place bubbles and hit them.
#pragma once

#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/assets/Audio.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/StressReceiver.hpp"
#include "game/ball/TraumaInducer.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/flow/GameManager.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/PlayTuning.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/TemplatesField.hpp"

#include <gtest/gtest.h>

namespace tp::test {

inline constexpr float kFloorY = play::kFloorY; // the floor object; spawn line 2.5 below

struct Field {
    Engine engine;
    GameObject* camera = nullptr;
    GameObject* ball = nullptr;
    GameObject* floor = nullptr;
    GameObject* leftWall = nullptr;
    GameObject* rightWall = nullptr;

    explicit Field(std::uint64_t seed = 7) {
        RegisterGameScenes();
        SeedGame(seed);
        EnsureDataContainer();
        Trace::Capture();
        engine.LoadSceneNow(kPlaySceneIndex);
        camera = engine.Find("Main Camera");
        ball = engine.Find("Ball");
        floor = engine.Find("BottomWall");
        leftWall = engine.Find("LeftWall");
        rightWall = engine.Find("RightWall");
        engine.Step(); // everything starts; the first row is placed
    }
    ~Field() { Trace::Close(); }

    Scene& scene() { return engine.activeScene(); }
    DataContainer& data() { return *DataContainer::instance; }
    GameManager& manager() { return *GameObject::Find("GameManager")->GetComponent<GameManager>(); }
    BallControler& ballControler() { return *ball->GetComponent<BallControler>(); }
    SpawnerBubble& spawner() { return *GameObject::Find("SpawnerBubble")->GetComponent<SpawnerBubble>(); }
    GameEvents& hub() { return *GameEvents::current; }

    /// One round as the ball's return starts it, then long enough for every rise to end.
    void Round() {
        hub().GeneratBubble();
        engine.RunFor(0.5);
    }
    std::vector<NormalBubbleHandler*> Bubbles() {
        std::vector<NormalBubbleHandler*> out;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Bubble"))
            if (auto* h = o->GetComponent<NormalBubbleHandler>()) out.push_back(h);
        return out;
    }
    /// A bubble placed from the real template, as the spawner places one.
    NormalBubbleHandler& Place(Vec3 at, int value, bool locked = false) {
        GameObject& o = Instantiate(Resources::Load(SpawnerBubble::kBubbleTemplate), at, {});
        auto& h = *o.GetComponent<NormalBubbleHandler>();
        h.BubbleLife(value);
        if (locked) h.IsLockBubble(true);
        return h;
    }
    /// The ball touching `bubble` (the contact the physics step reports).
    void Hit(NormalBubbleHandler& bubble, int power = 1) {
        ballControler().ballPower = power;
        Collision2D c;
        c.gameObject = ball;
        bubble.OnCollisionEnter2D(c);
    }
};

} // namespace tp::test
