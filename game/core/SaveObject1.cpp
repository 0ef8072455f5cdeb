#include "game/core/SaveObject1.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string SaveObject1::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["fireBallLVL"] = fireBallLVL;
    j["fireBallStar"] = fireBallStar;
    j["fireBallAmount"] = fireBallAmount;
    j["anchorAmount"] = anchorAmount;
    j["shellAmount"] = shellAmount;
    j["pearlAmount"] = pearlAmount;
    j["backgroundUnlocked"] = backgroundUnlocked;
    return j.dump();
}

std::optional<SaveObject1> SaveObject1::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    SaveObject1 r;
    if (RecordJson::HoldsAnyOf(*j,
                               {"fireBallLVL", "fireBallStar", "fireBallAmount", "anchorAmount",
                                "shellAmount", "pearlAmount", "backgroundUnlocked"},
                               error) &&
        RecordJson::ReadInt(*j, "fireBallLVL", r.fireBallLVL, error) &&
        RecordJson::ReadInt(*j, "fireBallStar", r.fireBallStar, error) &&
        RecordJson::ReadInt(*j, "fireBallAmount", r.fireBallAmount, error) &&
        RecordJson::ReadInt(*j, "anchorAmount", r.anchorAmount, error) &&
        RecordJson::ReadInt(*j, "shellAmount", r.shellAmount, error) &&
        RecordJson::ReadInt(*j, "pearlAmount", r.pearlAmount, error) &&
        RecordJson::ReadIntList(*j, "backgroundUnlocked", r.backgroundUnlocked, error))
        return r;
    return std::nullopt;
}

} // namespace tp
