#include "game/menus/DestroyAfterAnimation.hpp"

#include "engine/object/Engine.hpp"

#include <gtest/gtest.h>

using namespace tp;

TEST(DestroyAfterAnimation, RemovesTheObjectOnceTheStateHasPlayed) {
    struct Case {
        float clipLength, speed, lifeSeconds;
    };
    for (Case c : {Case{0.5f, 1, 0.5f}, Case{0.5f, 2, 0.25f}}) {
        Engine engine;
        auto clip = std::make_shared<AnimationClip>();
        clip->length = c.clipLength;
        auto ctl = std::make_shared<AnimatorController>();
        ctl->states = {{"Pop", clip, c.speed, {std::make_shared<DestroyAfterAnimation>()}}};
        GameObject& o = engine.activeScene().Create("popup");
        o.AddComponent<Animator>().runtimeAnimatorController = ctl;
        Ref<GameObject> ref = &o;
        engine.Step(); // the state is entered at the end of this frame
        int frames = int(c.lifeSeconds * 60 + 0.5f);
        engine.Step(frames - 1);
        EXPECT_TRUE(ref) << "still playing";
        engine.Step();
        EXPECT_FALSE(ref) << "gone " << c.lifeSeconds << " s after entering the state";
    }
}
