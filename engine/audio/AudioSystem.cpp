#include "engine/audio/AudioSystem.hpp"

#include <algorithm>

namespace tp {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), device_(AudioDevice::Open(engine.config().headless, engine.config().audioOnRequest)) {}

void AudioSystem::OnInput() {
    // The game standing still (the pause panel) holds its sound too; it goes on where it stood.
    if (engine_.paused() != held_) device_->SetHeld(held_ = engine_.paused());
    device_->Advance(double(engine_.clock().DeltaTicks()) / double(kTicksPerSecond));
}

void AudioSystem::Add(AudioSource* source) {
    Ref<AudioSource> ref(source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) sources_.push_back(ref);
}

void AudioSystem::Remove(AudioSource* source) {
    std::erase(sources_, Ref<AudioSource>(source));
}

void AudioSystem::Start(AudioSource& s) {
    s.awakePending_ = false;
    s.queued_.reset();
    if (s.voice_) device_->Stop(s.voice_);
    s.voice_ = 0;
    if (!s.clip || !s.isActiveAndEnabled()) return;
    s.voice_ = device_->Play(s.clip, s.volume, s.pitch, s.loop);
}

void AudioSystem::OnLateFrame(float seconds) {
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].Get();
        if (!s) continue;
        if (s->awakePending_) {
            s->awakePending_ = false;
            if (s->playOnAwake && s->isActiveAndEnabled()) Start(*s);
        }
        if (s->voice_) {
            if (!device_->IsPlaying(s->voice_)) {
                s->voice_ = 0;
                s->queued_.reset();
                continue;
            }
            if (s->queued_ && device_->Clip(s->voice_) == s->queued_) s->clip = std::move(s->queued_);
            device_->SetPitch(s->voice_, s->pitch);
            device_->SetVolume(s->voice_, s->volume);
            device_->SetLoop(s->voice_, s->loop);
        }
    }
}

void AudioSource::Play() {
    Engine::Current().Module<AudioSystem>().Start(*this);
}

void AudioSource::Queue(std::shared_ptr<const AudioClip> next) {
    if (!next) return;
    if (isPlaying() && !awakePending_) {
        AudioSystem& sys = Engine::Current().Module<AudioSystem>();
        if (sys.device().Queue(voice_, next)) {
            queued_ = std::move(next);
            return;
        }
    }
    clip = std::move(next);
    Play();
}

void AudioSource::Stop() {
    awakePending_ = false;
    queued_.reset();
    Engine* e = Engine::TryCurrent();
    AudioSystem* sys = e ? e->FindModule<AudioSystem>() : nullptr;
    if (sys && voice_) sys->device().Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (awakePending_) return playOnAwake && clip && isActiveAndEnabled();
    Engine* e = Engine::TryCurrent();
    AudioSystem* sys = e ? e->FindModule<AudioSystem>() : nullptr;
    return sys && voice_ && sys->device().IsPlaying(voice_);
}

float AudioSource::time() const {
    Engine* e = Engine::TryCurrent();
    AudioSystem* sys = e ? e->FindModule<AudioSystem>() : nullptr;
    double t = sys && voice_ ? sys->device().Time(voice_) : -1.0;
    return t < 0 ? 0.0f : float(t);
}

void AudioSource::OnEnable() {
    Engine::Current().Module<AudioSystem>().Add(this);
    awakePending_ = playOnAwake;
}

void AudioSource::OnDisable() {
    Stop();
    Engine* e = Engine::TryCurrent();
    if (AudioSystem* sys = e ? e->FindModule<AudioSystem>() : nullptr) sys->Remove(this);
}

} // namespace tp
