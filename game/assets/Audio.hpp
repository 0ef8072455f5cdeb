// Audio: every sound and song of the game by name.
//
//     std::shared_ptr<const AudioClip> pop = Audio::Clip("pop");
//
// Names: the effects listed in Sounds.hpp and "song1" to "song4" (Songs.hpp).
// An effect's clip is made the first time it is asked for, and its sound is
// synthesised when it is first played (0.1 to 5 ms; every later call returns
// the same clip); the songs are streamed clips that render while they play.
// Main thread only.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

struct Audio {
    /// The clip called `name`, or null if there is none.
    static std::shared_ptr<const AudioClip> Clip(std::string_view name);
    /// Every name, effects first, then the songs.
    static std::vector<std::string> Names();
};

} // namespace tp
