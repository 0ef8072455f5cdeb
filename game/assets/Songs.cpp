#include "game/assets/Songs.hpp"

namespace tp {

const std::array<Sequencer::Song, 4>& Songs::All() {
    // Keys, tempos and progressions differ; the instruments and the form keep them one family.
    static const std::array<Sequencer::Song, 4> songs = {{
        {.name = "song1",
         .bpm = 100,
         .key = 65,
         .verse = {0, 4, 5, 3},
         .bridge = {3, 0, 1, 4},
         .form = "IAABAO",
         .seed = 11,
         .swing = 0.1f,
         .leadBright = 1.0f,
         .groove = 0},
        {.name = "song2",
         .bpm = 92,
         .key = 62,
         .verse = {0, 5, 3, 4},
         .bridge = {1, 4, 2, 5},
         .form = "IABAO",
         .seed = 23,
         .swing = 0.18f,
         .leadBright = 0.7f,
         .groove = 1},
        {.name = "song3",
         .bpm = 108,
         .key = 67,
         .verse = {5, 3, 0, 4},
         .bridge = {3, 4, 2, 5},
         .form = "IAABBAO",
         .seed = 37,
         .swing = 0.0f,
         .leadBright = 1.3f,
         .groove = 0},
        {.name = "song4",
         .bpm = 96,
         .key = 63,
         .verse = {0, 3, 5, 4},
         .bridge = {3, 2, 1, 4},
         .form = "IABABO",
         .seed = 41,
         .swing = 0.12f,
         .leadBright = 0.9f,
         .groove = 1},
    }};
    return songs;
}

} // namespace tp
