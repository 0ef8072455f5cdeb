// Every piece of the game's art gets a texture of its size, on a very small screen and a very large one.
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "game/assets/Art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using namespace tp;

namespace {

TEST(RenderTextures, EverySpriteGetsATextureAtTwoVeryDifferentScreenSizes) {
    Art::Register();
    ASSERT_GT(Sprite::All().size(), 20u);
    for (auto [w, h] : {std::pair{240, 427}, std::pair{2160, 3840}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Log::Clear();
        Engine engine({.screenWidth = w, .screenHeight = h});
        auto& cam = engine.activeScene().Create("Main Camera").AddComponent<Camera>();
        cam.orthographicSize = 71.1f;
        auto& render = engine.Module<RenderSystem>();
        render.GenerateTextures();
        for (const Sprite* s : Sprite::All()) {
            if (!s->paint) continue; // test sprites without art
            SCOPED_TRACE(s->name);
            int tw = 0, th = 0;
            ASSERT_NE(render.TextureOf(s, &tw, &th), nullptr);
            float scale =
                s->units == Sprite::Units::World ? h / (2 * 71.1f) : render.pixelsPerReferencePixel();
            EXPECT_NEAR(tw, std::max(1.0f, s->size.x * scale * s->detail), 1.0f);
            EXPECT_NEAR(th, std::max(1.0f, s->size.y * scale * s->detail), 1.0f);
        }
        EXPECT_FALSE(Log::Contains("render:", LogLevel::Error));
    }
}

} // namespace
