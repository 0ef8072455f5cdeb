#include "app/ChallengeCommand.hpp"

#include "engine/platform/FileOps.hpp"
#include "game/core/ChallengeResults.hpp"
#include "game/core/GameMode.hpp"
#include "game/share/Challenge.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"
#include "game/share/StateHash.hpp"
#include "tools/Challenge.hpp"

#ifndef __EMSCRIPTEN__
#include "game/share/ShareLink.hpp"
#endif

#include <cstdio>

namespace tp {
namespace {

bool ReadPayload(const Options& o, std::vector<std::uint8_t>& payload, std::string& why) {
    if (o.challengeLink) {
#ifdef __EMSCRIPTEN__
        why = "the page opens links itself (it passes --challenge-payload)";
        return false;
#else
        return ShareLink::Read(*o.challengeLink, payload, why);
#endif
    }
    std::string bytes;
    switch (FileOps::ReadLimited(*o.challengePayload, GameRecord::kMaxPayloadBytes, bytes, why)) {
    case FileOps::ReadStatus::Ok:
        payload.assign(bytes.begin(), bytes.end());
        return true;
    case FileOps::ReadStatus::TooLarge:
        why = "too long: " + *o.challengePayload + " is over " +
              std::to_string(GameRecord::kMaxPayloadBytes) + " bytes";
        return false;
    default:
        return false;
    }
}

} // namespace

std::optional<int> PrepareGameMode(const Options& o) {
    if (o.daily) {
        GameMode& next = GameMode::Next();
        next = GameMode{};
        next.kind = GameMode::Kind::Daily;
        next.day = *o.daily;
        next.rowSeed = DailySeed(*o.daily);
        std::printf("daily day %u seed %s\n", next.day, StateHash::Hex(next.rowSeed).c_str());
        std::fflush(stdout);
        return std::nullopt;
    }
    if (!o.challengeLink && !o.challengePayload) return std::nullopt;
    const char* option = o.challengeLink ? "--challenge-link" : "--challenge-payload";
    std::vector<std::uint8_t> payload;
    std::string why;
    if (!ReadPayload(o, payload, why)) return RefuseOption(option, why);
    std::optional<GameMode> mode = ChallengeMode(payload, why);
    if (!mode) return RefuseOption(option, why);
    // Before the play engine exists: the replay needs the process's engine handles to itself.
    ChallengeResult friendGame = VerifyPayload(payload, option);
    std::fputs(ChallengeLines("friend", friendGame).c_str(), stdout);
    std::fflush(stdout);
    ChallengeResults& results = ChallengeResults::Get();
    results.friendResult = std::move(friendGame);
    results.ownResult.reset();
    GameMode::Next() = std::move(*mode);
    return std::nullopt;
}

void ReportDaily([[maybe_unused]] const Options& o, const std::vector<std::vector<std::uint8_t>>& payloads) {
    if (payloads.empty()) return;
    GameRecord record;
    std::string why;
    if (!record.Decode(payloads.front(), share::kRulesVersion, why)) return;
    std::printf("daily score %d\n", record.score);
#ifndef __EMSCRIPTEN__
    std::printf("daily link %s\n", ShareLink::Make(o.site.value_or(share::kSite), payloads.front()).c_str());
#endif
    std::fflush(stdout);
}

int ReportChallenge(const Options& o, const std::vector<std::vector<std::uint8_t>>& payloads) {
    const char* option = o.challengeLink ? "--challenge-link" : "--challenge-payload";
    // The first finished game answers the challenge; later ones (the menu in between) are ordinary.
    if (payloads.empty()) {
        std::fprintf(stderr, "tidepop: %s: no game reached its end, so there is no answer\n", option);
        return 1;
    }
    ChallengeResult own = VerifyPayload(payloads.front(), option);
    std::fputs(ChallengeLines("own", own).c_str(), stdout);
#ifndef __EMSCRIPTEN__
    std::printf("challenge answer %s\n",
                ShareLink::Make(o.site.value_or(share::kSite), payloads.front()).c_str());
#endif
    std::fflush(stdout);
    ChallengeResults::Get().ownResult = std::move(own);
    return 0;
}

} // namespace tp
