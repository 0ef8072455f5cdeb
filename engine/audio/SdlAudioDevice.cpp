#include "engine/audio/SdlAudioDevice.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace tp {
namespace {

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
void NoAlsaLines(const char*, int, const char*, int, const char*, ...) {}

// libasound writes its own lines ("ALSA lib pcm.c:...") to stderr while SDL looks for a device, eight of
// them on a machine without a sound card. SDL loads the library by name later; loaded here first, it is
// the same copy, so its error lines go to a handler that drops them. What failed still reaches us through
// SDL_GetError. The library stays loaded: the handler must outlive every use of it.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return; // no ALSA here: nothing to quieten
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
    if (set) set(&NoAlsaLines);
}
#else
void QuietAlsa() {}
#endif

void SoundOff(const char* why) {
    std::fprintf(stderr, "tidepop: sound is off (%s: %s)\n", why, SDL_GetError());
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    if (!dev->Start()) return nullptr;
    return dev;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OnRequest() {
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

bool SdlAudioDevice::Start() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundOff("no audio subsystem");
        return false;
    }
    asked_ = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024; // about 21 ms at 48 kHz
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        SoundOff("no output device");
        return false; // the destructor leaves the subsystem
    }
    // The device opens paused: no callback runs before the rate is settled. Sounds already started keep
    // their clips' own rates; only the output's changes.
    mixer_.SetSampleRate(got.freq);
    id_ = id;
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void SdlAudioDevice::OpenOutput() {
    if (id_ != 0 || failed_) return;
    failed_ = !Start();
}

void SdlAudioDevice::Advance(double seconds) {
    if (!failed_ || !(seconds > 0)) return;
    double frames = seconds * sampleRate() + carry_;
    double whole = std::floor(frames);
    carry_ = frames - whole;
    mixer_.Advance(std::int64_t(whole));
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    if (asked_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
