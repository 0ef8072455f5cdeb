#include "game/core/Trace.hpp"

#include "engine/object/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "game/core/GameEvents.hpp"

#include <cmath>
#include <cstdio>

namespace tp {
namespace {

struct State {
    bool on = false;
    std::FILE* file = nullptr;
    bool capture = false;
    std::vector<std::string> lines;
    int logSink = -1;
};
State& S() {
    static State s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Listen() {
    GameEvents::onRaise = [](const char* name) { Trace::Event("raise", {{"name", name}}); };
    S().logSink = Log::AddSink([](LogLevel level, std::string_view text) {
        Trace::Event("log", {{"level", LevelName(level)}, {"text", std::string(text)}});
    });
}

} // namespace

bool Trace::Open(const std::string& path) {
    Close();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    S().file = f;
    S().on = true;
    Listen();
    return true;
}

void Trace::Capture() {
    Close();
    S().capture = true;
    S().lines.clear();
    S().on = true;
    Listen();
}

void Trace::Close() {
    State& s = S();
    if (s.on) GameEvents::onRaise = nullptr;
    if (s.logSink >= 0) Log::RemoveSink(s.logSink);
    s.logSink = -1;
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.capture = false;
    s.on = false;
}

bool Trace::On() {
    return S().on;
}

void Trace::Event(std::string_view event, const Fields& fields) {
    State& s = S();
    if (!s.on) return;
    Fields line = Fields::object();
    Engine* e = Engine::TryCurrent();
    line["frame"] = e ? e->clock().Frame() : 0;
    // Microseconds: enough to tell frames apart, short enough to read.
    line["t"] = e ? std::round(e->clock().Now() * 1e6) / 1e6 : 0.0;
    line["event"] = std::string(event);
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::string text = line.dump();
    if (s.file) {
        text += '\n';
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fflush(s.file); // a run that crashes still leaves its trace
    }
    if (s.capture) s.lines.push_back(std::move(text));
}

const std::vector<std::string>& Trace::Lines() {
    return S().lines;
}

std::vector<Trace::Fields> Trace::Parsed(std::string_view event) {
    std::vector<Fields> out;
    for (const auto& l : S().lines) {
        Fields j = Fields::parse(l, nullptr, false);
        if (j.is_discarded()) continue;
        if (event.empty() || j.value("event", "") == event) out.push_back(std::move(j));
    }
    return out;
}

double Trace::Num(float v) {
    return std::round(double(v) * 1e4) / 1e4;
}

Trace::Fields Trace::Xy(Vec3 v) {
    return Fields::array({Num(v.x), Num(v.y)});
}

} // namespace tp
