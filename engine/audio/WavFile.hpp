// WavFile: clips to and from 16-bit PCM WAV files, for listening and measuring.
//
//     WriteWav("pop.wav", clip);          // false if the file cannot be written
//     sox pop.wav -n stat                 // peak, RMS, length
#pragma once

#include "engine/audio/AudioClip.hpp"

#include <optional>
#include <string>

namespace tp {

/// Writes every frame of `clip` (a streamed clip is rendered in full); false on an I/O error.
bool WriteWav(const std::string& path, const AudioClip& clip);
/// Reads a 16-bit PCM WAV file written by WriteWav or similar; nothing on any other format.
std::optional<AudioClip> ReadWav(const std::string& path);

} // namespace tp
