// The command line's daily and challenge games: --daily sets the next game's day, --challenge-link and
// --challenge-payload verify the friend's game (a replay, before the play engine is made) and set the next
// game to answer it. After an autoplayer's session the answer is verified in turn and its link printed.
#pragma once

#include "app/Options.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace tp {

/// Sets GameMode::Next() from the options; an exit code (2) when a link or file is refused, nullopt to go
/// on. Prints "daily day N seed HEX", or the friend's result lines (tools/Challenge.hpp).
std::optional<int> PrepareGameMode(const Options& options);
/// After a daily session: "daily score N" and "daily link LINK" of its first finished game.
void ReportDaily(const Options& options, const std::vector<std::vector<std::uint8_t>>& payloads);
/// After a session of `payloads` (its finished games): the own result and "challenge answer LINK". Returns
/// the exit code (1 when no game reached its end).
int ReportChallenge(const Options& options, const std::vector<std::vector<std::uint8_t>>& payloads);

} // namespace tp
