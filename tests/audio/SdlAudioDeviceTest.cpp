// Opening the real SDL output: with no sound device the only word on stderr is ours.
#include "engine/audio/SdlAudioDevice.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace tp::test {
namespace {

TEST(SdlAudioDeviceTest, OpeningThroughAlsaSaysAtMostOneLineAndNothingOfTheLibrary) {
    // Every test runs on the dummy driver; ALSA is what a desktop without a sound card falls back to.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string before = old ? old : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    { auto device = SdlAudioDevice::Open(); } // a machine with a sound card opens and closes it
    std::string err = testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", before.c_str(), 1);

    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    std::istringstream lines(err);
    int n = 0;
    for (std::string line; std::getline(lines, line);) {
        ++n;
        EXPECT_NE(line.find("sound is off"), std::string::npos) << line;
    }
    EXPECT_LE(n, 1) << err;
}

} // namespace
} // namespace tp::test
