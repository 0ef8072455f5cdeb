#include "game/core/PlayingObject.hpp"

#include "game/core/RecordJson.hpp"

namespace tp {

std::string PlayingObject::ToJson() const {
    RecordJson::Json j = RecordJson::Json::object();
    j["score"] = score;
    j["shell"] = shell;
    j["credited"] = credited;
    j["ended"] = ended;
    j["crediting"] = crediting;
    j["shellsBefore"] = shellsBefore;
    j["shellsAfter"] = shellsAfter;
    return j.dump();
}

std::optional<PlayingObject> PlayingObject::FromJson(std::string_view text, std::string& error) {
    auto j = RecordJson::ParseObject(text, error);
    if (!j) return std::nullopt;
    PlayingObject r;
    if (!(RecordJson::ReadInt(*j, "score", r.score, error) &&
          RecordJson::ReadInt(*j, "shell", r.shell, error) &&
          RecordJson::ReadInt(*j, "credited", r.credited, error) &&
          RecordJson::ReadBool(*j, "ended", r.ended, error) &&
          RecordJson::ReadBool(*j, "crediting", r.crediting, error) &&
          RecordJson::ReadInt(*j, "shellsBefore", r.shellsBefore, error) &&
          RecordJson::ReadInt(*j, "shellsAfter", r.shellsAfter, error)))
        return std::nullopt;
    // A game only gains shells; anything else is not a record the game wrote.
    if (r.shell < 0 || r.credited < 0 || r.credited > r.shell) {
        error = "credited " + std::to_string(r.credited) + " of " + std::to_string(r.shell) + " shells";
        return std::nullopt;
    }
    return r;
}

} // namespace tp
