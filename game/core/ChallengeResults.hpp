// ChallengeResults: the two results of a challenge game, side by side: the friend's (the game the link
// carried, verified by replaying it before this program's play began) and the player's own answer.
//
//     const ChallengeResults& r = ChallengeResults::Get();
//     if (r.friendResult && r.ownResult) ... r.friendResult->score, r.friendResult->verified
//
// The friend's is set when a challenge is opened (the command line, the page), before the play engine
// starts: a replay needs an engine of its own, and only one runs at a time. The own one is set at the
// challenge game's end by the recorder; it is the game played here, so it stands as verified. Main thread
// only.
#pragma once

#include "game/core/GameMode.hpp"

#include <optional>
#include <string>

namespace tp {

struct ChallengeResult {
    int score = 0;
    bool verified = false;
    std::string reason; ///< why it is not verified ("" when it is)
    GameMode mode;      ///< the game's kind, day and seed (its own answer left out)
};

struct ChallengeResults {
    std::optional<ChallengeResult> friendResult;
    std::optional<ChallengeResult> ownResult;
    static ChallengeResults& Get() {
        static ChallengeResults results;
        return results;
    }
};

} // namespace tp
