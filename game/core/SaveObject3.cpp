#include "game/core/SaveObject3.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string SaveObject3::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["selectedBackground"] = selectedBackground;
    return j.dump();
}

std::optional<SaveObject3> SaveObject3::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    SaveObject3 r;
    if (!RecordJson::HoldsAnyOf(*j, {"selectedBackground"}, error)) return std::nullopt;
    if (!RecordJson::ReadInt(*j, "selectedBackground", r.selectedBackground, error)) return std::nullopt;
    // The gallery has twelve entries; any other number would pick a picture that does not exist.
    if (r.selectedBackground < 1 || r.selectedBackground > 12) {
        error = "selectedBackground " + std::to_string(r.selectedBackground) + " is not 1 to 12";
        return std::nullopt;
    }
    return r;
}

} // namespace tp
