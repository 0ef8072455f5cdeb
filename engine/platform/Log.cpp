#include "engine/platform/Log.hpp"

#include <cstdio>
#include <utility>
#include <vector>

namespace tp {
namespace {

struct LogState {
    std::deque<LogEntry> entries;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    bool echo = false;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Info:
        break;
    }
    return "";
}

} // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.entries.size() >= kHistory) s.entries.pop_front();
    s.entries.push_back(LogEntry{level, std::string(text)});
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    // A sink may add or remove sinks: walk a copy.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

const std::deque<LogEntry>& Log::Entries() {
    return State().entries;
}

bool Log::Contains(std::string_view part, LogLevel level) {
    for (const LogEntry& e : State().entries)
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    State().entries.clear();
}

void Log::SetEcho(bool on) {
    State().echo = on;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

} // namespace tp
