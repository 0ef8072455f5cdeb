#include "game/share/Challenge.hpp"

#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"

namespace tp {

std::optional<GameMode> ChallengeMode(const std::vector<std::uint8_t>& payload, std::string& why) {
    GameRecord record;
    if (!record.Decode(payload, share::kRulesVersion, why)) return std::nullopt;
    if (!record.mode.Standard()) {
        why = "an ordinary game's link: only a daily or challenge game can be played again";
        return std::nullopt;
    }
    GameMode mode;
    mode.kind = GameMode::Kind::Challenge;
    mode.day = record.mode.day;
    mode.rowSeed = record.mode.rowSeed;
    record.mode.answered.clear();
    mode.answered = record.Encode();
    return mode;
}

std::vector<std::uint8_t> WithoutAnswer(const std::vector<std::uint8_t>& payload) {
    GameRecord record;
    std::string why;
    if (!record.Decode(payload, share::kRulesVersion, why) || record.mode.answered.empty()) return payload;
    record.mode.answered.clear();
    return record.Encode();
}

} // namespace tp
