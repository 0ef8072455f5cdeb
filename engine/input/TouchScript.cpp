#include "engine/input/TouchScript.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tp {
namespace {

bool ParsePhase(const std::string& s, TouchPhase& out) {
    if (s == "began")
        out = TouchPhase::Began;
    else if (s == "moved")
        out = TouchPhase::Moved;
    else if (s == "stationary")
        out = TouchPhase::Stationary;
    else if (s == "ended")
        out = TouchPhase::Ended;
    else if (s == "cancelled")
        out = TouchPhase::Canceled;
    else
        return false;
    return true;
}

bool Coordinate(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > TouchScript::kMaxCoordinate) return false;
    out = float(d);
    return true;
}

// One line into an entry; returns an error text, empty when the line is good.
std::string ParseLine(std::string_view line, TouchScript::Entry& e) {
    if (line.size() > TouchScript::kMaxLineBytes) return "line too long";
    auto j = nlohmann::json::parse(line.begin(), line.end(), nullptr, false);
    if (j.is_discarded()) return "not JSON";
    if (!j.is_object()) return "not an object";
    bool haveFrame = false, havePhase = false, haveX = false, haveY = false, haveFinger = false;
    e.finger = 0;
    e.system = TouchScript::System::None;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if (k == "frame") {
            if (!JsonWholeInRange(v, 1, TouchScript::kMaxFrame, e.frame))
                return "frame: not a whole number from 1";
            haveFrame = true;
        } else if (k == "phase") {
            if (!v.is_string() || !ParsePhase(v.get<std::string>(), e.phase)) return "phase: unknown";
            havePhase = true;
        } else if (k == "x") {
            if (!Coordinate(v, e.position.x)) return "x: not a number of pixels";
            haveX = true;
        } else if (k == "y") {
            if (!Coordinate(v, e.position.y)) return "y: not a number of pixels";
            haveY = true;
        } else if (k == "finger") {
            std::int64_t f = 0;
            if (!JsonWholeInRange(v, 0, 9, f)) return "finger: not 0 to 9";
            e.finger = int(f);
            haveFinger = true;
        } else if (k == "system") {
            std::string name = v.is_string() ? v.get<std::string>() : "";
            if (name == "back")
                e.system = TouchScript::System::Back;
            else if (name == "hidden")
                e.system = TouchScript::System::Hidden;
            else
                return "system: not \"back\" or \"hidden\"";
        } else {
            return "unknown key: " + k.substr(0, 40);
        }
    }
    if (!haveFrame) return "frame missing";
    if (e.system != TouchScript::System::None) {
        if (havePhase || haveX || haveY || haveFinger) return "a system line has no phase, x, y or finger";
        return {};
    }
    if (!havePhase) return "phase missing";
    if (!haveX || !haveY) return "x and y needed";
    return {};
}

} // namespace

bool JsonWholeInRange(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (v.is_number_unsigned()) {
        // Compared before converting: values above the int64 range come back unsigned.
        auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(hi)) return false;
        out = std::int64_t(u);
    } else if (v.is_number_integer()) {
        out = v.get<std::int64_t>();
    } else {
        return false;
    }
    return out >= lo && out <= hi;
}

bool TouchScript::Parse(std::string_view text, std::string& error) {
    entries_.clear();
    next_ = 0;
    if (text.size() > kMaxBytes) {
        error = "script too large";
        return false;
    }
    std::vector<Entry> out;
    std::size_t lineNo = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        Entry e{};
        std::string why = ParseLine(line, e);
        if (why.empty() && !out.empty() && e.frame < out.back().frame) why = "frame goes backwards";
        if (!why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        out.push_back(e);
    }
    entries_ = std::move(out);
    return true;
}

void TouchScript::QueueFrame(Input& input, std::int64_t frame) {
    for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
        const Entry& e = entries_[next_];
        if (e.system != System::None) {
            e.system == System::Back ? input.Back() : input.Hidden();
            continue;
        }
        switch (e.phase) {
        case TouchPhase::Began:
            input.Down(e.finger, e.position);
            break;
        case TouchPhase::Moved:
            input.Move(e.finger, e.position);
            break;
        case TouchPhase::Stationary:
            break; // a finger without news is stationary by itself
        case TouchPhase::Ended:
            input.Up(e.finger, e.position);
            break;
        case TouchPhase::Canceled:
            input.Cancel(e.finger, e.position);
            break;
        }
    }
}

std::string TouchScript::SystemLine(std::int64_t frame, System system) {
    const char* name = system == System::Back ? "back" : "hidden";
    return "{\"frame\": " + std::to_string(frame) + ", \"system\": \"" + name + "\"}\n";
}

} // namespace tp
