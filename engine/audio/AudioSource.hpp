// Audio: clips and sources.
//
// An AudioClip (AudioClip.hpp) holds samples or a stream and knows its length.
// An AudioSource plays one clip at a time through the engine's mixer, with pitch
// (playback rate; 2 plays an octave higher in half the time) and volume.
// playOnAwake plays the clip each time the object becomes active (also on
// objects shown later, such as panels). Headless runs use a silent device that
// still advances playback with game time, so isPlaying() is meaningful in tests.
//
//     auto& src = obj.AddComponent<AudioSource>();
//     src.clip = Audio::Clip("bounce");
//     src.Play();                  // from the start, stopping what it played
//     src.pitch += 0.05f;          // fields reach the sound at the end of the frame
//
// Timing: a clip of L seconds started at pitch p is no longer playing in the
// frame L / p seconds of game time later (the silent device moves playback on
// as each frame begins). The play-when-shown flag is looked at the end of the frame
// in which the object became active: behaviours that clear it, or Stop the
// source, in their own OnEnable or Start of that frame keep it silent.
// Disabling the source (or its object) stops it. The engine's pause holds
// every sound where it is, faded out, until the game goes on. Play on a source whose
// object is inactive does nothing.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/object/Component.hpp"

#include <cstdint>
#include <memory>

namespace tp {

class AudioSource final : public Component {
  public:
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;  ///< playback rate (1 = as recorded); above 4 sounds as 4
    float volume = 1; ///< linear gain, 0 to 1
    bool loop = false;
    bool playOnAwake = false; ///< play each time the object becomes active

    void Play(); ///< from the start
    /// Plays `next` straight after the clip now playing, from the sample it ends on as the device plays it
    /// (not by game time, which a device's clock drifts from); `clip` becomes `next` once it has begun. With
    /// nothing playing, plays `next` now.
    void Queue(std::shared_ptr<const AudioClip> next);
    void Stop();
    bool isPlaying() const;
    /// Seconds into the clip being played (at the clip's own rate), 0 when nothing plays.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    std::uint64_t voice_ = 0;
    bool awakePending_ = false; ///< became active with playOnAwake; plays at the end of the frame
    std::shared_ptr<const AudioClip> queued_; ///< waiting on the voice to follow `clip`
};

} // namespace tp
