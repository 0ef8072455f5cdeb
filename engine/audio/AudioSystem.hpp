// AudioSystem: the engine module that owns the audio device and drives every
// AudioSource.
//
// Created on first use (Engine::Module<AudioSystem>()), by the first source
// that is enabled. Headless engines get a SilentAudioDevice; windowed ones an
// SDL device, or a silent one when no sound device opens (the game runs on
// without sound). At the end of each frame it starts the sources that became
// active with playOnAwake and passes the sources' pitch, volume and loop
// fields to their voices. As each frame begins (OnInput), it moves a silent
// device's playback on by the frame's game time, so behaviours see sounds end
// exactly on time.
//
//     AudioDevice& dev = Engine::Current().Module<AudioSystem>().device();
//     dev.PlayingCount();                    // tests: what is sounding
#pragma once

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"

#include <memory>
#include <vector>

namespace tp {

class AudioSystem : public Module {
  public:
    explicit AudioSystem(Engine& engine);
    /// After animation, which may show objects whose sources play when shown.
    int Order() const override { return 20; }
    void OnInput() override;
    void OnLateFrame(float seconds) override;

    AudioDevice& device() { return *device_; }

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    /// Starts `source`'s clip from the start on a fresh voice (stopping its old one).
    void Start(AudioSource& source);

  private:
    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> sources_;
    bool held_ = false; ///< the device holds the sound for the engine's pause
};

} // namespace tp
