#include "game/core/HintsObject.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string HintsObject::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["aimHintSeen"] = aimHintSeen;
    return j.dump();
}

std::optional<HintsObject> HintsObject::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    HintsObject r;
    if (!RecordJson::ReadBool(*j, "aimHintSeen", r.aimHintSeen, error)) return std::nullopt;
    return r;
}

} // namespace tp
