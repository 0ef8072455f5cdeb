// Challenge: playing the game a daily or challenge link carries, and answering it.
//
// A link of a daily or challenge game can be played again: the same rows (its seed) from the standard
// stock. ChallengeMode makes the mode of that game from the link's payload; the answer it records at its
// game over (GameRecorder::LastPayload) carries the friend's game nested, stripped of its own answer, so a
// challenge goes on from friend to friend one level deep:
//
//     std::string why;
//     std::optional<GameMode> mode = ChallengeMode(payload, why);  // nullopt: why says what and why
//     if (mode) GameMode::Next() = *mode;                          // the next play scene answers it
//
// Verifying a payload (a replay in an engine of its own) is VerifyPayload (tools/Challenge.hpp): it runs
// before the play engine starts or after it has gone, never beside it.
#pragma once

#include "game/core/GameMode.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tp {

/// The mode of a game answering `payload`; nullopt with `why` for a payload that does not decode or is an
/// ordinary game's (its rows do not come from a seed).
std::optional<GameMode> ChallengeMode(const std::vector<std::uint8_t>& payload, std::string& why);
/// `payload` without the game it answers (re-encoded); the same bytes when it answers none.
std::vector<std::uint8_t> WithoutAnswer(const std::vector<std::uint8_t>& payload);

} // namespace tp
