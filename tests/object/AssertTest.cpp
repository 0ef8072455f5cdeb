#include "engine/core/Assert.hpp"
#include "engine/object/Engine.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tp;

namespace {

// A death test runs in a fresh copy of the program: the SDL and audio threads of this one must not be forked.
struct Assertions : ::testing::Test {
    void SetUp() override {
        if (!TIDEPOP_ASSERTS) GTEST_SKIP() << "assertions are off in this build";
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

} // namespace

TEST_F(Assertions, AFailedAssertionNamesItsPlaceItsConditionAndItsMessage) {
    int rows = 0;
    const int line = __LINE__ + 1;
    EXPECT_DEATH(TP_ASSERT(rows > 0, "a row has a bubble"),
                 "AssertTest\\.cpp:" + std::to_string(line) +
                     ": assertion failed: rows > 0: a row has a bubble");
    TP_ASSERT(rows == 0, "a condition that holds goes on");
}

TEST_F(Assertions, AnUnsetRequiredReferenceStopsAtItsReader) {
    Ref<GameObject> never;
    const int line = __LINE__ + 1;
    EXPECT_DEATH(never.MustGet(), "AssertTest\\.cpp:" + std::to_string(line) + ": .*never set");
}

TEST_F(Assertions, ARequiredReferenceReadsItsObjectAndEmptyOnceTheObjectIsDestroyed) {
    Engine engine;
    GameObject& o = engine.activeScene().Create("panel");
    Ref<GameObject> ref = &o;
    EXPECT_EQ(ref.MustGet(), &o);
    Destroy(o);
    engine.Step();
    EXPECT_EQ(ref.MustGet(), nullptr) << "a scene torn down in any order is no fault of its wiring";
}
