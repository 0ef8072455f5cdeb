// Sequencer: the game's music, composed from a few lines per song and
// rendered while it plays.
//
// A song is a key, a tempo, two four-bar chord progressions (verse and
// bridge), a form and a seed. Compose turns it into notes: a soft pad on
// seventh chords, a plucked bass, a bell-like lead whose melody grows from a
// two-bar motif drawn from the seed (major pentatonic, chord tones on the
// downbeats, repeated and varied across each eight-bar section, closing on a
// long note), a bubbly arpeggio, and gentle percussion (a soft kick, a rim
// snap, a shaker, now and then a water drop). Make wraps the notes in a
// streamed stereo clip with a small reverb, so a song costs no start-up time
// and almost no memory; its exact length is known up front.
//
//     AudioClip song = Sequencer::Make({.name = "song1", .bpm = 100, .key = 65,
//                                        .verse = {0, 4, 5, 3}, .bridge = {3, 0, 1, 4},
//                                        .form = "IAABAO", .seed = 11});
//
// Form letters: 'I' intro and 'O' outro (4 bars each), 'A' verse and 'B'
// bridge (8 bars each). Chords are degrees 0 to 6 of the major scale.
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <array>
#include <string>
#include <vector>

namespace tp {

class Sequencer {
  public:
    static constexpr int kRate = 44100; ///< frames per second of every song
    static constexpr float kTailSeconds =
        1.7f; ///< after the last bar: the reverb and releases, then a breath of 0.2 s

    struct Song {
        std::string name;
        float bpm = 100;
        int key = 60;                          ///< MIDI note of the tonic; only its pitch class counts
        std::array<int, 4> verse{0, 4, 5, 3};  ///< chord per bar, scale degrees
        std::array<int, 4> bridge{3, 0, 1, 4}; ///< chord per bar in 'B' sections
        std::string form = "IAABAO";
        unsigned seed = 1;    ///< the melodies
        float swing = 0;      ///< delay of off-beat eighths, fraction of an eighth (0 to 0.3)
        float leadBright = 1; ///< brightness of the lead's bell tone (0.5 to 2)
        int groove = 0;       ///< bass and drum pattern, 0 or 1
    };

    enum class Instrument { Pad, Lead, Bass, Pluck, Kick, Snap, Shaker, Drop };

    struct Note {
        double at;      ///< s from the song's start
        double length;  ///< s held, before the release
        float midi;     ///< pitch (unused by the drums)
        float velocity; ///< 0 to 1
        Instrument instrument;
        float pan; ///< -1 left to 1 right
    };

    /// Every note of the song, sorted by start.
    static std::vector<Note> Compose(const Song& song);
    /// Seconds from the first bar to the end of the tail.
    static double Length(const Song& song);
    /// The song as a streamed stereo clip.
    static AudioClip Make(const Song& song);
};

} // namespace tp
