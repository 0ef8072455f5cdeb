#include "tools/Challenge.hpp"

#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ReplayRun.hpp"

namespace tp {

ChallengeResult VerifyPayload(const std::vector<std::uint8_t>& payload, const std::string& option) {
    ChallengeResult result;
    GameRecord record;
    std::string why;
    if (record.Decode(payload, share::kRulesVersion, why)) {
        result.mode = record.mode;
        result.mode.answered.clear();
    }
    ReplayRunOptions o;
    o.option = option;
    o.headless = true;
    o.print = false;
    ReplayOutcome out = RunReplay(payload, o);
    result.score = out.refusal.empty() ? out.score : 0;
    result.verified = out.refusal.empty() && out.verified;
    result.reason = !out.refusal.empty() ? out.refusal : out.reason;
    return result;
}

std::string ChallengeLines(const char* who, const ChallengeResult& r) {
    std::string s = std::string("challenge ") + who + " score " + std::to_string(r.score) + "\n";
    s += std::string("challenge ") + who + (r.verified ? " verified" : " not verified: " + r.reason) + "\n";
    return s;
}

} // namespace tp
