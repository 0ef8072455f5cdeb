#include "game/core/DailyObject.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string DailyObject::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["day"] = day;
    j["score"] = score;
    j["link"] = link;
    return j.dump();
}

std::optional<DailyObject> DailyObject::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    DailyObject r;
    if (!RecordJson::HoldsAnyOf(*j, {"day", "score", "link"}, error)) return std::nullopt;
    if (!RecordJson::ReadInt(*j, "day", r.day, error) || !RecordJson::ReadInt(*j, "score", r.score, error) ||
        !RecordJson::ReadString(*j, "link", r.link, kLinkLimit, error))
        return std::nullopt;
    // A day no calendar gives, or a score no game makes, would show on the menu as the player's result.
    if (r.day < 0 || r.day > kLastDay) {
        error = "day " + std::to_string(r.day) + " is not 0 to " + std::to_string(kLastDay);
        return std::nullopt;
    }
    if (r.score < 0) {
        error = "score " + std::to_string(r.score) + " is below 0";
        return std::nullopt;
    }
    return r;
}

} // namespace tp
