#include "engine/platform/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tp {
namespace {

TEST(Log, KeepsLinesExactlyAndInOrder) {
    Log::Clear();
    Log::Info("Ad Ready");
    Log::Warning("no file");
    Log::Error("broken");
    ASSERT_EQ(Log::Entries().size(), 3u);
    EXPECT_EQ(Log::Entries()[0].text, "Ad Ready");
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Info);
    EXPECT_EQ(Log::Entries()[2].level, LogLevel::Error);
    EXPECT_TRUE(Log::Contains("file", LogLevel::Warning));
    EXPECT_FALSE(Log::Contains("file", LogLevel::Error));
}

TEST(Log, HistoryIsBoundedKeepingTheNewest) {
    Log::Clear();
    for (std::size_t n = 0; n < Log::kHistory + 5; ++n) Log::Info(std::to_string(n));
    ASSERT_EQ(Log::Entries().size(), Log::kHistory);
    EXPECT_EQ(Log::Entries().front().text, "5");
    EXPECT_EQ(Log::Entries().back().text, std::to_string(Log::kHistory + 4));
    Log::Clear();
}

TEST(Log, SinksHearLaterLinesAndMayRemoveThemselves) {
    std::vector<std::string> heard;
    int id = 0;
    id = Log::AddSink([&](LogLevel, std::string_view text) {
        heard.emplace_back(text);
        if (text == "last") Log::RemoveSink(id);
    });
    Log::Info("one");
    Log::Error("last");
    Log::Info("unheard");
    EXPECT_EQ(heard, (std::vector<std::string>{"one", "last"}));
}

} // namespace
} // namespace tp
