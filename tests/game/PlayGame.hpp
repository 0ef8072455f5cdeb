// PlayGame: the real play scene, headless, seeded, saving into a folder of its own.
//
//     PlayGame g([](DataContainer& d) { d.AnchorAmount(1); });   // the store before the scene starts
//     g.Press("AnchorButton");
//     g.engine->Step(10);
//
// The data store normally comes with the menu scene; here it is created first,
// started, given the test's values, and then the play scene is loaded and its
// first frame run. Lookups and presses: SceneGame.
#pragma once

#include "engine/render/Camera.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/PowerUpReadyWatcher.hpp"
#include "tests/game/SceneGame.hpp"

#include <cstdint>
#include <functional>

namespace tp::test {

class PlayGame : public SceneGame {
  public:
    explicit PlayGame(std::function<void(DataContainer&)> setup = {}, EngineConfig config = {},
                      std::uint64_t seed = 7, bool untilReady = true) {
        Boot(config, seed);
        DataContainer& d = StoreFirst();
        if (setup) setup(d);
        LoadScene(1);
        // as a player finds it: the first row has risen, the ball and the power-up buttons are ready
        for (int i = 0; untilReady && i < 120 && !Ready(); ++i) engine->Step();
    }

    /// The ball takes touches and the power-up buttons are back (false in an anchor round).
    bool Ready() const {
        for (auto* w : engine->FindObjectsOfType<PowerUpReadyWatcher>())
            if (w->waiting) return false;
        GameObject* ball = engine->Find("Ball");
        auto* c = ball ? ball->GetComponent<BallControler>() : nullptr;
        return c && c->touchAllowed;
    }
    /// A tap at a world point: down on one frame, up on the next.
    void TapWorld(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        auto& in = engine->Module<Input>();
        in.Down(0, {s.x, s.y});
        engine->Step();
        in.Up(0, {s.x, s.y});
        engine->Step();
    }
};

} // namespace tp::test
