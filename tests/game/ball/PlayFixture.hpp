// The real play scene, headless at 1080 x 1920, seeded, with the trace captured.
#pragma once

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/PowerUpReadyWatcher.hpp"
#include "game/core/Trace.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/PlayTuning.hpp"
#include "game/scenes/Scenes.hpp"

#include <gtest/gtest.h>

namespace tp::test {

class PlayFixture : public ::testing::Test {
  protected:
    explicit PlayFixture(int width = 1080, int height = 1920)
        : engine({.screenWidth = width, .screenHeight = height}) {}

    void SetUp() override {
        RegisterGameScenes();
        SeedGame(7);
        EnsureDataContainer();
        engine.LoadSceneNow(kPlaySceneIndex);
        engine.Step(); // everything has started
        // the first row rises before the ball and the power-up buttons are ready
        for (int i = 0; i < 120 && !Ready(); ++i) engine.Step();
        ASSERT_TRUE(Ready()) << "the ball never became ready after the first rise";
        Log::Clear();
        Trace::Capture();
    }
    void TearDown() override { Trace::Close(); }

    /// The ball takes touches and the power-up buttons are back.
    bool Ready() {
        for (auto* w : engine.FindObjectsOfType<PowerUpReadyWatcher>())
            if (w->waiting) return false;
        return ball().touchAllowed;
    }
    Input& input() { return engine.Module<Input>(); }
    GameObject& ballObject() { return *engine.Find("Ball"); }
    BallControler& ball() { return *ballObject().GetComponent<BallControler>(); }
    /// The screen pixel showing a world point.
    Vec2 Screen(Vec3 world) { return Camera::main()->WorldToScreenPoint(world).xy(); }
    /// Down, then up one frame later at the same place: a launch without a move.
    void Tap(Vec3 world) {
        input().Down(0, Screen(world));
        engine.Step();
        input().Up(0, Screen(world));
        engine.Step();
    }
    /// Down at `from`, a move to `to`, up there: a full drag.
    void Drag(Vec3 from, Vec3 to) {
        input().Down(0, Screen(from));
        engine.Step();
        input().Move(0, Screen(to));
        engine.Step();
        input().Up(0, Screen(to));
        engine.Step();
    }
    /// Hub raises of one event seen in the trace.
    int Raises(const char* name) {
        int n = 0;
        for (auto& j : Trace::Parsed("raise")) n += j["name"] == name;
        return n;
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> out;
        for (auto& e : Log::Entries()) out.push_back(e.text);
        return out;
    }

    Engine engine;
};

} // namespace tp::test
