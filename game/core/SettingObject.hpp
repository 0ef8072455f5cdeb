// SettingObject: the record saved as "SETTING" (the four switches).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tp {

struct SettingObject {
    static constexpr const char* kIdentifier = "SETTING";

    bool music = true;
    bool sound = true;
    bool vibration = true;
    bool showAds = true;

    /// Compact JSON, keys in field order.
    std::string ToJson() const;
    /// The record held by a JSON text; missing keys keep the initial values. nullopt (with `error`) when the
    /// text is not such a record.
    static std::optional<SettingObject> FromJson(std::string_view text, std::string& error);
};

} // namespace tp
