// GameSound: a whole autoplayer game's sound as it is played, rendered offline through the real mixer.
//
//     std::vector<float> fx;
//     GameSound::Render(1, GameSound::Effect, fx);          // the effects alone
//     Loudness::Of(fx, GameSound::kRate, 2).shortTermMedian;
//
// The game is the autoplayer's first game of `seed`, from the play scene's start to its game-over panel.
// The same seed plays the same game whatever is heard, so its layers (effects, songs) can be rendered in
// runs of their own and compared.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/SilentAudioDevice.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace tp {

struct GameSound {
    static constexpr int kRate = SilentAudioDevice::kSampleRate;

    struct Played {
        bool finished = false;    ///< the game reached its game-over panel
        double seconds = 0;       ///< game time of the run
        std::int64_t starts = 0;  ///< sounds started
        std::int64_t crowded = 0; ///< of those, voiced softer as part of a crowd
    };
    /// Interleaved stereo into `out`, only the clips `heard` passes (empty: all).
    static Played Render(std::uint64_t seed, std::function<bool(const AudioClip&)> heard,
                         std::vector<float>& out);

    /// The effects: every clip held in memory. The songs are the streamed clips.
    static bool Effect(const AudioClip& c) { return !c.streamed(); }
    static bool Song(const AudioClip& c) { return c.streamed(); }
};

} // namespace tp
