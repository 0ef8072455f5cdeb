// Sounds: the game's sound effects, each a short synthesis recipe.
//
// Names: "pop" (a bubble bursts), "hit" (a bubble takes a hit), "ice" (an ice
// bubble cracks), "chain" (a lock breaks), "bounce" (the ball's blip, pitched
// up by the game on every bounce), "shell" (a shell is collected), "gameover",
// "best" (game over with a new best score), "star1" to "star5" (the stars of
// the upgrade row, rising), "levelup" (a fanfare), "purchase" (a sparkle),
// "anchor" (the anchor drops), "click" (a button), "notenough" (a soft buzz).
//
// Everything is mono at Synth::kRate, peaking at or below -6 dBFS. Rendering
// all of them takes about 35 ms on a desktop core, so the registry (Audio.hpp)
// renders each on first use.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

struct Sounds {
    /// Every effect's name.
    static std::vector<std::string> Names();
    /// Renders one effect (0.1 to 5 ms); nothing for an unknown name.
    static std::optional<AudioClip> Make(std::string_view name);
    /// Renders every effect.
    static std::vector<AudioClip> MakeAll();
};

} // namespace tp
