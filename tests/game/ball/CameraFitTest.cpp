#include "game/ball/CameraCalibrator.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// A camera fitted to a rink of w x h world units on a screen of sw x sh pixels.
float FittedHalfHeight(int sw, int sh, float w, float h) {
    static const Sprite* unit = Sprite::Register({"test/unit-rink", {1, 1}, {0.5f, 0.5f}, {}});
    Engine engine({.screenWidth = sw, .screenHeight = sh});
    SceneManager::Register(92, "fit", [&](Scene& s) {
        GameObject& rinkObj = s.Create("rink");
        rinkObj.transform().SetLocalScale({w, h, 1});
        auto& sr = rinkObj.AddComponent<SpriteRenderer>();
        sr.sprite = unit;
        GameObject& cam = s.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<Camera>();
        cam.AddComponent<CameraCalibrator>().rink = &sr;
    });
    engine.LoadSceneNow(92);
    return Camera::main()->orthographicSize;
}

TEST(CameraFit, HalfHeightFromScreenAndRinkProportions) {
    struct Case {
        int sw, sh;
        float w, h, half;
    };
    const Case cases[] = {
        {1080, 1920, 50, 100, 50 * 0.5f / 0.5625f}, // wider than the rink: 44.44, the whole width shows
        {1000, 2000, 50, 100, 50},                  // exactly the rink's proportion: both formulas agree
        {1080, 2340, 50, 100, 50},                  // narrower (9:19.5): the whole height, sides cut
        {1080, 1920, 110, 142.2f, 71.1f},           // the game's rink on 9:16
        {1536, 2048, 110, 142.2f, 71.1f},           // and on 3:4
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FittedHalfHeight(c.sw, c.sh, c.w, c.h), c.half, 1e-3) << c.sw << "x" << c.sh;
}

} // namespace
