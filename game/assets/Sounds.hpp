// Sounds: the game's sound effects, each a short synthesis recipe.
//
// Names: "pop" (a bubble bursts), "ice" (an ice bubble cracks), "chain" (a
// lock breaks), "bounce" (the ball's blip, pitched up by the game on every
// bounce), "shell" (a shell is collected), "gameover", "best" (game over with
// a new best score), "star1" to "star5" (the stars of the upgrade row,
// rising), "levelup" (a fanfare), "purchase" (a sparkle), "anchor" (the anchor
// drops), "click" (a button).
//
// Everything is mono at Synth::kRate, mastered by loudness for its role (the
// loudest 400 ms as the mixer plays it, on both channels) and peaking at or
// below Synth::kMaxPeak; the music plays kMusicUnder under the gameplay sounds as a game plays them
// (kGameplayAsPlayed: they overlap, so together they are louder than each one).
// Rendering all of them takes about 35 ms on a desktop core, so the registry
// (Audio.hpp) renders each on first use.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

struct Sounds {
    // Loudness by role, LUFS. Sounds heard all through a game are level with one another, the bounce
    // a little under the bursts it comes between; rewards and jingles, heard rarely, stand a little above;
    // a button's click stands clearly over the menu's music.
    static constexpr float kGameplay = -19; ///< pop, ice, chain, anchor
    static constexpr float kBounce = -20;
    static constexpr float kReward = -18;    ///< shell, stars, purchase
    static constexpr float kJingle = -18;    ///< gameover, best, levelup
    static constexpr float kInterface = -18; ///< click: clearly over the menu's music
    /// How far under the gameplay sounds the music sits (short-term loudness, dB).
    static constexpr float kMusicUnder = 10;
    /// The gameplay sounds together as a whole game plays them, LUFS (the median of 3 s windows of the
    /// effects alone through the mixer, over the autoplayer's games: tidepop_sounds --game).
    static constexpr float kGameplayAsPlayed = -15;

    /// The loudness an effect is mastered to (LUFS); 0 for a name that is no effect.
    static float Target(std::string_view name);
    /// Every effect's name.
    static std::vector<std::string> Names();
    /// Renders one effect (0.1 to 5 ms); nothing for an unknown name.
    static std::optional<AudioClip> Make(std::string_view name);
    /// Renders every effect.
    static std::vector<AudioClip> MakeAll();
};

} // namespace tp
