// Trace: what happens in a run, one JSON object per line.
//
// The program's `--trace FILE` opens it; tests capture it in memory. Every
// line carries the frame number, the game time in seconds and the event's
// name, then the event's own fields (docs/trace.md lists them all):
//
//     {"frame":131,"t":2.183333,"event":"bubble_hit","value_before":3,"value_after":2}
//
//     Trace::Event("bubble_hit", {{"value_before", 3}, {"value_after", 2}});
//     Trace::Event("launch", {{"direction", Trace::Xy(direction)}});
//
// While a trace is open every hub raise (GameEvents::onRaise) and every debug
// log line is written too. Nothing is written while no trace is open, so the
// calls cost little in ordinary play. Main thread only.
#pragma once

#include "engine/core/Math.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tp {

class Trace {
  public:
    using Fields = nlohmann::ordered_json;

    /// Starts writing to `path` (replacing it); false when it cannot be created.
    static bool Open(const std::string& path);
    /// Starts keeping the lines in memory (tests); Lines() returns them.
    static void Capture();
    /// Stops tracing and closes the file.
    static void Close();
    static bool On();

    /// Writes one line: frame, time, `event`, then `fields` (an object) in order.
    static void Event(std::string_view event, const Fields& fields = Fields::object());

    /// The captured lines (Capture), oldest first.
    static const std::vector<std::string>& Lines();
    /// The captured lines parsed back, optionally only those of one event.
    static std::vector<Fields> Parsed(std::string_view event = {});

    /// A float rounded to 4 decimals, so traces read well and compare as text.
    static double Num(float v);
    /// [x, y] rounded as Num.
    static Fields Xy(Vec3 v);
};

} // namespace tp
