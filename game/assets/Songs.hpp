// Songs: the four songs of the game, one calm, upbeat underwater style.
#pragma once

#include "game/assets/Sequencer.hpp"

#include <array>

namespace tp {

struct Songs {
    /// "song1" to "song4", each 60 to 120 s.
    static const std::array<Sequencer::Song, 4>& All();
};

} // namespace tp
