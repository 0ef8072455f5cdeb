// ShareTuning: the values shared links of finished games are made with, with the reason for each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tp::share {

/// The version of the game's rules a recorded game plays under. Bump it whenever play changes (a
/// behaviour, a tuning value, the scenes' objects): a link recorded under another version is refused with
/// a reason instead of being replayed wrongly. The guard test (GameReplayTest.RulesVersionGuard) fails
/// when a pinned game ends in another state, and says so.
inline constexpr std::uint32_t kRulesVersion = 3;
/// Where links point natively: the build's TIDEPOP_SHARE_SITE, which --site overrides; the page uses its own
/// address instead. Empty in a build without one: a link is then its fragment alone ("#g1.DATA"), which
/// --replay-link takes as it is and any page of the game takes after its address.
inline constexpr const char* kSite = TIDEPOP_SHARE_SITE;
/// The link text's container: "SITE#g1.DATA". Changes only if the text format itself changes.
inline constexpr const char* kLinkPrefix = "g1.";
/// A link's fragment is refused above this many characters, before anything is decoded: far above the
/// longest game's, and within what browsers keep in an address.
inline constexpr std::size_t kMaxFragmentChars = 65536;
/// The saves' folder keeps the last finished game's link under this name (a record's name: the store's
/// own files all have a dot).
inline constexpr const char* kLastLinkRecord = "LASTGAME";

} // namespace tp::share
