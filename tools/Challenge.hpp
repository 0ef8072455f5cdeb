// Challenge runs: a daily or challenge link verified by replaying it, and the answer to it played
// (tidepop --challenge-link, --challenge-payload).
//
//     ChallengeResult friendGame = VerifyPayload(payload);   // a replay, headless, on scratch saves
//     ChallengeResults::Get().friendResult = friendGame;
//     GameMode::Next() = *ChallengeMode(payload, why);       // the next game answers it
//     ... the game is played (the autoplayer, a window, the page) ...
//     ChallengeResult own = VerifyPayload(answerPayload);    // after the play engine has gone
//
// A replay runs in an engine of its own, and the game's behaviours reach their engine, store and hub
// through process-wide handles: so a payload is verified before the play engine is made or after it is
// gone, never while it runs. The window and the page verify the friend's game at the program's start
// and take the own game as played (ChallengeResults::ownResult, set by the recorder).
#pragma once

#include "game/core/ChallengeResults.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tp {

/// Replays `payload` headless in a fresh engine on scratch saves; a payload that does not decode is not
/// verified, with the refusal as its reason. `option` names the refusal on stderr.
ChallengeResult VerifyPayload(const std::vector<std::uint8_t>& payload,
                              const std::string& option = "--challenge-link");

/// The lines a challenge's result prints: "challenge WHO score N" and "challenge WHO verified" (or "not
/// verified: REASON").
std::string ChallengeLines(const char* who, const ChallengeResult& result);

} // namespace tp
