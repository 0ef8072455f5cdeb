#include "game/menus/VibrationSSSS.hpp"

#include "engine/platform/RecordingAndroidBridge.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

struct VibrationTest : ::testing::Test {
    RecordingAndroidBridge bridge;
    void SetUp() override { AndroidBridge::Use(&bridge); }
    void TearDown() override { AndroidBridge::Use(nullptr); }
};

TEST_F(VibrationTest, FetchesTheActivityAndTheVibratorOnceThenVibratesOnTheVibrator) {
    VibrationSSSS::Vibrate(100);
    VibrationSSSS::Vibrate(100);
    EXPECT_EQ(bridge.Texts(), (std::vector<std::string>{
                                  "FindClass org/tidepop/app/TidepopActivity",
                                  "GetStaticObjectField currentActivity",
                                  "CallObjectMethod getSystemService vibrator",
                                  "CallVoidMethod vibrate 100",
                                  "CallVoidMethod vibrate 100",
                              }));
    // Each call is made on what the previous one returned.
    const auto& c = bridge.calls;
    EXPECT_EQ(c[1].target, c[0].result);
    EXPECT_EQ(c[2].target, c[1].result);
    EXPECT_EQ(c[3].target, c[2].result);
    EXPECT_EQ(c[4].target, c[2].result);
    EXPECT_EQ(VibrationSSSS::vibrator, c[2].result);
}

TEST_F(VibrationTest, PassesTheDurationAsA64BitValue) {
    VibrationSSSS::Vibrate(std::int64_t(1) << 40);
    EXPECT_EQ(bridge.Texts().back(), "CallVoidMethod vibrate 1099511627776");
}

TEST(VibrationDesktop, TheDesktopBridgeDoesNothing) {
    AndroidBridge::Use(nullptr);
    VibrationSSSS::Vibrate(100); // must not crash, nothing to see
    EXPECT_FALSE(VibrationSSSS::vibrator);
}

} // namespace
