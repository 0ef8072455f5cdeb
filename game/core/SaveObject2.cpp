#include "game/core/SaveObject2.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string SaveObject2::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["playerLastScore"] = playerLastScore;
    j["playerHighScore"] = playerHighScore;
    j["playerPlayedCounter"] = playerPlayedCounter;
    return j.dump();
}

std::optional<SaveObject2> SaveObject2::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    SaveObject2 r;
    if (RecordJson::HoldsAnyOf(*j, {"playerLastScore", "playerHighScore", "playerPlayedCounter"}, error) &&
        RecordJson::ReadInt(*j, "playerLastScore", r.playerLastScore, error) &&
        RecordJson::ReadInt(*j, "playerHighScore", r.playerHighScore, error) &&
        RecordJson::ReadInt(*j, "playerPlayedCounter", r.playerPlayedCounter, error))
        return r;
    return std::nullopt;
}

} // namespace tp
