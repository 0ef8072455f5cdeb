// Log: the debug log.
//
// The game writes a few fixed lines ("Ad Ready", the ball's countdown ticks) and the platform writes its
// warnings and errors (a missing or unreadable save file). Every line is kept in memory, oldest first, so a
// test can read exactly what was written:
//
//     Log::Clear();
//     Log::Info("Ad Ready");
//     EXPECT_EQ(Log::Entries().back().text, "Ad Ready");
//
// The history keeps the last `kHistory` lines only, so a long run cannot grow it without bound. Lines can
// also be echoed to stderr (`SetEcho(true)`, off by default) and handed to sinks (`AddSink`), for example a
// trace writer. Everything runs on the main thread; nothing here is locked.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace tp {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text; ///< the line exactly as written, without a line end
};

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Lines kept in the history; older ones are dropped.
    static constexpr std::size_t kHistory = 10000;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// The kept lines, oldest first.
    static const std::deque<LogEntry>& Entries();
    /// True when some kept line of this level contains `part`.
    static bool Contains(std::string_view part, LogLevel level);
    /// Forgets the kept lines (sinks and echo stay).
    static void Clear();

    /// Echo every line to stderr (prefixed with its level for warnings and errors).
    static void SetEcho(bool on);
    /// Adds a sink called for every later line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

} // namespace tp
