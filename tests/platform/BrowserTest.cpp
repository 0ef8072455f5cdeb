#include "engine/platform/Browser.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"

namespace tp {
namespace {

// Tests and headless runs (a scripted tap on the privacy button) never start the system's browser: the
// address goes to the log instead.
TEST(Browser, OpensNothingOutsideTheProgramUntilAWindowAllowsIt) {
    Log::Clear();
    Browser::SetOpener({});
    EXPECT_FALSE(Browser::Open("https://example.org/privacy"));
    EXPECT_TRUE(Log::Contains("not opening https://example.org/privacy", LogLevel::Info));
}

} // namespace
} // namespace tp
