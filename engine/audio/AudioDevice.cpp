#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/SdlAudioDevice.hpp"
#include "engine/audio/SilentAudioDevice.hpp"

namespace tp {

std::unique_ptr<AudioDevice> AudioDevice::Open(bool headless, bool onRequest) {
    if (!headless && onRequest) return SdlAudioDevice::OnRequest();
    if (!headless)
        if (auto sdl = SdlAudioDevice::Open()) return sdl;
    return std::make_unique<SilentAudioDevice>();
}

VoiceId AudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
    // A clip made on first use is made here, outside the lock: the audio callback must not wait on it.
    if (clip) clip->data();
    Guard g(*this);
    return mixer_.Play(std::move(clip), volume, pitch, loop, FramesSinceMix());
}

void AudioDevice::Stop(VoiceId voice) {
    Guard g(*this);
    mixer_.Stop(voice);
}

void AudioDevice::StopAll() {
    Guard g(*this);
    mixer_.StopAll();
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    Guard g(*this);
    return mixer_.IsPlaying(voice);
}

void AudioDevice::SetPitch(VoiceId voice, float pitch) {
    Guard g(*this);
    mixer_.SetPitch(voice, pitch);
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    Guard g(*this);
    mixer_.SetVolume(voice, volume);
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
    Guard g(*this);
    mixer_.SetLoop(voice, loop);
}

bool AudioDevice::Queue(VoiceId voice, std::shared_ptr<const AudioClip> next) {
    if (next) next->data(); // as in Play
    Guard g(*this);
    return mixer_.Queue(voice, std::move(next));
}

std::shared_ptr<const AudioClip> AudioDevice::Clip(VoiceId voice) const {
    Guard g(*this);
    return mixer_.Clip(voice);
}

double AudioDevice::Time(VoiceId voice) const {
    Guard g(*this);
    return mixer_.Time(voice);
}

int AudioDevice::PlayingCount() const {
    Guard g(*this);
    return mixer_.PlayingCount();
}

void AudioDevice::SetMasterVolume(float volume) {
    Guard g(*this);
    mixer_.SetMasterVolume(volume);
}

void AudioDevice::SetPaused(bool paused) {
    Guard g(*this);
    paused_ = paused;
    mixer_.SetPaused(paused_ || held_);
}

bool AudioDevice::paused() const {
    Guard g(*this);
    return paused_;
}

bool AudioDevice::silenced() const {
    Guard g(*this);
    return mixer_.paused();
}

void AudioDevice::SetHeld(bool held) {
    Guard g(*this);
    held_ = held;
    mixer_.SetPaused(paused_ || held_);
}

} // namespace tp
