#include "engine/audio/SdlAudioDevice.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

namespace tp {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: no audio subsystem (%s); sound is off", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    SDL_AudioSpec want{};
    want.freq = dev->sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024; // about 21 ms at 48 kHz
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = dev.get();
    SDL_AudioSpec got{};
    dev->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev->id_ == 0) {
        SDL_Log("audio: no output device (%s); sound is off", SDL_GetError());
        return nullptr; // the destructor leaves the subsystem
    }
    // The device opens paused: no callback runs before the rate is settled.
    dev->mixer_.SetSampleRate(got.freq);
    SDL_PauseAudioDevice(dev->id_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    int frames = bytes / int(sizeof(float) * Mixer::kChannels);
    dev->lastMix_ = SDL_GetPerformanceCounter();
    dev->lastFrames_ = frames;
    dev->mixer_.Mix(reinterpret_cast<float*>(stream), frames); // SDL holds the device lock here
}

std::int64_t SdlAudioDevice::FramesSinceMix() const {
    if (lastMix_ == 0) return 0;
    double seconds = double(SDL_GetPerformanceCounter() - lastMix_) / double(SDL_GetPerformanceFrequency());
    return std::clamp<std::int64_t>(std::int64_t(seconds * sampleRate()), 0, lastFrames_);
}

} // namespace tp
