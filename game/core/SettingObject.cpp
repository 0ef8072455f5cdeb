#include "game/core/SettingObject.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string SettingObject::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["music"] = music;
    j["sound"] = sound;
    j["vibration"] = vibration;
    j["showAds"] = showAds;
    return j.dump();
}

std::optional<SettingObject> SettingObject::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    SettingObject r;
    if (RecordJson::HoldsAnyOf(*j, {"music", "sound", "vibration", "showAds"}, error) &&
        RecordJson::ReadBool(*j, "music", r.music, error) &&
        RecordJson::ReadBool(*j, "sound", r.sound, error) &&
        RecordJson::ReadBool(*j, "vibration", r.vibration, error) &&
        RecordJson::ReadBool(*j, "showAds", r.showAds, error))
        return r;
    return std::nullopt;
}

} // namespace tp
