// InGameMusic: on a scene's music object. When the scene starts with music on, plays songs picked at
// random from the first four of `music`, back to back, each scheduling the next after its length. With
// music off at the start nothing plays for the rest of the visit. A song picked while the last still
// plays on the device follows it from the sample it ends on, so a device whose clock runs slow neither
// cuts a song short nor leaves a gap.
//
// A song that falls due while music is switched off is not played and the chain pauses; when the
// settings play the source again (music switched back on), the next song follows that one.
#pragma once

#include "engine/audio/AudioClip.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <memory>
#include <vector>

namespace tp {

class AudioSource;

class InGameMusic : public Behaviour {
  public:
    /// The songs (at least four; only the first four play).
    std::vector<std::shared_ptr<const AudioClip>> music;

    void Start() override;
    /// Resumes a paused chain once the source plays again.
    void Update() override;
    /// Plays one random song and schedules the next after its length.
    void PlayNextSong();
    bool Call(std::string_view op) override;

  private:
    Ref<AudioSource> player;
    bool paused_ = false; ///< a song fell due while music was off
};

} // namespace tp
