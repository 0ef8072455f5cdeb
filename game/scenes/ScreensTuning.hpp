// Values of the menu scene's screens, in one place, each with its reason.
#pragma once

#include <array>

namespace tp::menu {

// Shells per pack of 1, 3, 4, 6 and 9 pearls. A burst releases a shell one time in four, so a typical
// game of 80 to 100 bursts brings about 20 to 25 shells, and a prize draw about 87 on average: one pearl
// is about one game, a prize about a 4-pack, and the 71 pearls of every background and both fireball
// levels about 45 games bought in 9-packs. Larger packs give a little more per shell (20 down to 15.6
// shells a pearl) so saving up pays without making the small packs a trap.
inline constexpr std::array<int, 5> kPackPearls{1, 3, 4, 6, 9};
inline constexpr std::array<int, 5> kPackShells{20, 55, 70, 100, 140};

// The gallery: twelve 9:16 entries in a 4 x 3 grid that fits the panel under the title.
inline constexpr float kEntryWidth = 200;
inline constexpr float kEntryHeight = 356;
inline constexpr float kEntryGapX = 30;
inline constexpr float kEntryGapY = 84; // room for the entry's name under it

// Notices and confirmations fade in, hold long enough to be read, and fade out.
inline constexpr float kNoticeSeconds = 1.8f;
// The pack panel closes itself once its pearls have popped in.
inline constexpr float kPackSeconds = 1.6f;
// The level-up show: 3 s while the new look is waiting, then the panel closes.
inline constexpr float kLevelUpSeconds = 3.3f;

// Panels leave a margin at the screen's edges and room at the top for the wallet.
inline constexpr float kPanelWidth = 1000;
inline constexpr float kPanelHeight = 1640;

} // namespace tp::menu
