#include "tools/RunRecord.hpp"

#include "engine/input/TouchScript.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace tp {
namespace {

using Json = nlohmann::json;

std::string ReadHeader(const Json& j, RunRecord& r) {
    if (!j.is_object()) return "the header is not an object";
    bool version = false, seed = false, screen = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        std::int64_t n = 0;
        if (k == "tidepop_record") {
            if (!JsonWholeInRange(v, RunRecord::kVersion, RunRecord::kVersion, n))
                return "unknown record version";
            version = true;
        } else if (k == "seed") {
            // Seeds are below 2^62 on the command line too.
            if (!JsonWholeInRange(v, 0, std::int64_t(1) << 62, n)) return "seed: not a whole number in range";
            r.seed = std::uint64_t(n), seed = true;
        } else if (k == "screen") {
            std::int64_t w = 0, h = 0;
            if (!v.is_array() || v.size() != 2 || !JsonWholeInRange(v[0], 16, 8192, w) ||
                !JsonWholeInRange(v[1], 16, 8192, h))
                return "screen: expected [width, height] in pixels";
            r.screenWidth = int(w), r.screenHeight = int(h), screen = true;
        } else if (k == "scene") {
            if (!JsonWholeInRange(v, 0, 1, n)) return "scene: expected 0 or 1";
            r.scene = int(n);
        } else if (k == "ad_interval") {
            if (!v.is_number() || !(v.get<double>() >= 0) || v.get<double>() > 1e7)
                return "ad_interval: expected seconds from 0 to 1e7";
            r.adInterval = v.get<double>();
        } else if (k == "saves") {
            if (!v.is_object()) return "saves: expected an object";
            for (auto f = v.begin(); f != v.end(); ++f) {
                const std::string& id = f.key();
                // Identifiers become file names: plain ones only.
                if (id.empty() || id.size() > 32 ||
                    id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
                    return "saves: not a save file name: " + id;
                if (!f.value().is_string()) return "saves: " + id + " is not a string";
                r.saves[id] = f.value().get<std::string>();
            }
        } else {
            return "unknown header key: " + k;
        }
    }
    if (!version || !seed || !screen) return "the header needs tidepop_record, seed and screen";
    return {};
}

} // namespace

bool RunRecord::Parse(std::string_view text, std::string& error) {
    *this = RunRecord{};
    std::size_t eol = text.find('\n');
    std::string_view head = text.substr(0, eol);
    if (head.size() > kMaxHeaderBytes) {
        error = "line 1: header too long";
        return false;
    }
    Json j = Json::parse(head.begin(), head.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "line 1: the header is not JSON";
        return false;
    }
    if (std::string why = ReadHeader(j, *this); !why.empty()) {
        *this = RunRecord{};
        error = "line 1: " + why;
        return false;
    }
    // The touches keep their own line numbers: the header becomes a blank line.
    std::string body =
        eol == std::string_view::npos ? std::string() : "\n" + std::string(text.substr(eol + 1));
    // The end line, if any, is the last line that is not blank.
    std::size_t last = body.find_last_not_of(" \t\r\n");
    if (last != std::string::npos) {
        std::size_t start = body.rfind('\n', last) + 1;
        std::string_view line(body.data() + start, last + 1 - start);
        if (line.find("\"end_frame\"") != std::string_view::npos) {
            Json e = Json::parse(line.begin(), line.end(), nullptr, false);
            std::int64_t n = 0;
            if (e.is_discarded() || !e.is_object() || e.size() != 1 || !e.contains("end_frame") ||
                !JsonWholeInRange(e["end_frame"], 0, TouchScript::kMaxFrame, n)) {
                *this = RunRecord{};
                error = "the end line is not {\"end_frame\": N}";
                return false;
            }
            endFrame = n;
            body.resize(start);
        }
    }
    if (!touches.Parse(body, error)) {
        *this = RunRecord{};
        return false;
    }
    if (endFrame && *endFrame < touches.LastFrame()) {
        *this = RunRecord{};
        error = "the end line comes before the last touch";
        return false;
    }
    return true;
}

std::string RunRecord::HeaderLine() const {
    nlohmann::ordered_json j;
    j["tidepop_record"] = kVersion;
    j["seed"] = seed;
    j["screen"] = {screenWidth, screenHeight};
    j["scene"] = scene;
    if (adInterval) j["ad_interval"] = *adInterval;
    j["saves"] = nlohmann::ordered_json::object();
    for (const auto& [id, bytes] : saves) j["saves"][id] = bytes;
    // A damaged save may hold bytes that are not UTF-8; they are written replaced, as it would read anyway.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::string RunRecord::TouchLine(std::int64_t frame, TouchPhase phase, int finger, float x, float y) {
    const char* name = phase == TouchPhase::Began      ? "began"
                       : phase == TouchPhase::Moved    ? "moved"
                       : phase == TouchPhase::Ended    ? "ended"
                       : phase == TouchPhase::Canceled ? "cancelled"
                                                       : "stationary";
    // %.9g keeps every float exactly, so the replay's touches are the recorded ones.
    char line[200];
    if (finger == 0)
        std::snprintf(line, sizeof line, "{\"frame\": %lld, \"phase\": \"%s\", \"x\": %.9g, \"y\": %.9g}\n",
                      static_cast<long long>(frame), name, double(x), double(y));
    else
        std::snprintf(line, sizeof line,
                      "{\"frame\": %lld, \"phase\": \"%s\", \"x\": %.9g, \"y\": %.9g, \"finger\": %d}\n",
                      static_cast<long long>(frame), name, double(x), double(y), finger);
    return line;
}

std::string RunRecord::EndLine(std::int64_t frame) {
    return "{\"end_frame\": " + std::to_string(frame) + "}\n";
}

} // namespace tp
