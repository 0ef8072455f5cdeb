#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tp {

struct Mixer::Voice {
    VoiceId id = kNoVoice;
    bool active = false;
    bool stopping = false;
    std::shared_ptr<const AudioClip> clip;
    // Streamed clips: the frames [windowFirst, windowFirst + windowCount) rendered so far.
    std::unique_ptr<ClipStream> stream;
    std::vector<float> window;
    std::int64_t windowFirst = 0;
    std::int64_t windowCount = 0;
    double pos = 0; ///< source frames
    bool loop = false;
    float pitch = 1;
    float volume = 1;
    float gain = 1;             ///< gain at the end of the last block (ramps toward volume)
    std::int64_t delay = 0;     ///< output frames of silence before it starts
    std::int64_t startedAt = 0; ///< the output frame it starts on
    std::int64_t askedAt = 0;   ///< the output frame it was asked to start on, before a crowd's offset
    std::shared_ptr<const AudioClip> next; ///< played from the frame this clip ends
};

namespace {

// Slots beyond the voice count, where a voice taken over fades out.
constexpr int kSpareVoices = 8;

// Catmull-Rom (4-point, 3rd-order Hermite) interpolation between x0 and x1.
inline float Hermite(float xm1, float x0, float x1, float x2, float t) {
    float c1 = 0.5f * (x1 - xm1);
    float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// Frames [first, first + count) of a clip's samples; frames outside read as silence.
struct View {
    const float* data;
    std::int64_t first;
    std::int64_t count;
    int channels;
    float At(std::int64_t frame, int ch) const {
        std::int64_t i = frame - first;
        return (i >= 0 && i < count) ? data[i * channels + ch] : 0.0f;
    }
};

} // namespace

Mixer::Mixer(int sampleRate, int maxVoices)
    : sampleRate_(std::max(sampleRate, 1)), voices_(std::size_t(std::max(maxVoices, 1) + kSpareVoices)),
      maxVoices_(std::max(maxVoices, 1)) {
    SizeLimiter();
}

Mixer::~Mixer() = default;

void Mixer::SetSampleRate(int sampleRate) {
    sampleRate_ = std::max(sampleRate, 1);
    SizeLimiter();
}

void Mixer::SizeLimiter() {
    limiterRelease_ = 1.0f - std::exp(-1.0f / (0.04f * float(sampleRate_)));
    lookAhead_ = std::max(1, int(std::lround(kLookAheadSeconds * float(sampleRate_))));
    delayLine_.assign(std::size_t(lookAhead_) * kChannels, 0.0f);
    need_.assign(std::size_t(lookAhead_) + 1, 1.0f);
    minQueue_.assign(std::size_t(lookAhead_) + 2, 0);
    minHead_ = minTail_ = 0;
    released_.assign(std::size_t(lookAhead_), 1.0f);
    releasedSum_ = lookAhead_;
    release_ = limiterGain_ = 1.0f;
    limited_ = 0;
}

void Mixer::Limit(float& l, float& r) {
    const std::int64_t n = limited_++;
    const auto window = std::int64_t(need_.size()), queue = std::int64_t(minQueue_.size());
    // The gain this frame needs, and the least needed by any frame within the look-ahead.
    float peak = std::max(std::fabs(l), std::fabs(r));
    float need = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
    need_[std::size_t(n % window)] = need;
    while (minTail_ > minHead_ &&
           need_[std::size_t(minQueue_[(minTail_ - 1) % std::size_t(queue)] % window)] >= need)
        --minTail_;
    minQueue_[minTail_++ % std::size_t(queue)] = n;
    while (minQueue_[minHead_ % std::size_t(queue)] < n - lookAhead_) ++minHead_;
    float hold = need_[std::size_t(minQueue_[minHead_ % std::size_t(queue)] % window)];
    // Down at once, up slowly; then averaged over the look-ahead, so the gain slopes down to each peak.
    release_ = hold < release_ ? hold : release_ + (hold - release_) * limiterRelease_;
    auto slot = std::size_t(n % lookAhead_);
    releasedSum_ += double(release_) - double(released_[slot]);
    released_[slot] = release_;
    float g = std::min(1.0f, float(releasedSum_ / lookAhead_));
    float dl = delayLine_[slot * kChannels], dr = delayLine_[slot * kChannels + 1];
    delayLine_[slot * kChannels] = l, delayLine_[slot * kChannels + 1] = r;
    l = dl * g, r = dr * g;
    limiterGain_ = g;
}

float Mixer::EffectiveRate(float pitch) {
    if (!(pitch > 0.0f)) return 0.0f; // also catches NaN
    return std::min(pitch, kMaxRate);
}

double Mixer::Step(const Voice& v) const {
    return double(EffectiveRate(v.pitch)) * v.clip->sampleRate / sampleRate_;
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id == kNoVoice) return nullptr;
    for (auto& v : voices_)
        if (v.active && v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

Mixer::Voice& Mixer::FreeSlot() {
    int busy = 0;
    Voice* free = nullptr;
    for (auto& v : voices_) {
        if (v.active && !v.stopping) ++busy;
        if (!v.active && !free) free = &v;
    }
    Voice* victim = nullptr;
    if (busy >= maxVoices_) {
        // All voices busy: the one with the least time left fades out to make room.
        double bestLeft = 0;
        for (auto& v : voices_) {
            if (!v.active || v.stopping) continue;
            double step = Step(v);
            double left = (step > 0 && !v.loop) ? (double(v.clip->frames()) - v.pos) / step : 1e300;
            if (!victim || left < bestLeft) victim = &v, bestLeft = left;
        }
        if (victim) victim->stopping = true;
    }
    if (free) return *free;
    // Every spare slot is fading already: cut one of those.
    for (auto& v : voices_)
        if (v.stopping && &v != victim) return v;
    return victim ? *victim : voices_.front();
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop,
                    std::int64_t delay) {
    if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return kNoVoice;
    std::int64_t start = mixed_ + std::max<std::int64_t>(delay, 0);
    const std::int64_t asked = start;
    // The same clip started within the same block: one crowd, each further voice softer and a little later.
    // Compared by the asked-for start, so the crowd's own offsets do not split it.
    int crowd = 0;
    for (auto& o : voices_)
        crowd += o.active && !o.stopping && o.clip == clip && o.pitch == pitch &&
                 std::abs(o.askedAt - start) < kCrowdFrames;
    ++starts_;
    if (crowd > 0) {
        ++crowded_;
        volume /= float((crowd + 1) * (crowd + 1));
        start += std::min(crowd, 8) * std::int64_t(sampleRate_ / 1000);
    }
    Voice& v = FreeSlot();
    v.delay = start - mixed_;
    v.startedAt = start;
    v.askedAt = asked;
    v.id = nextId_++;
    if (nextId_ == kNoVoice) nextId_ = 1;
    v.stopping = false;
    v.loop = loop;
    v.pitch = pitch;
    v.volume = std::max(volume, 0.0f);
    v.gain = v.volume;
    v.next.reset();
    v.active = Load(v, std::move(clip));
    return v.active ? v.id : kNoVoice;
}

bool Mixer::Load(Voice& v, std::shared_ptr<const AudioClip> clip) {
    v.clip = std::move(clip);
    v.pos = 0;
    v.stream.reset();
    v.windowFirst = v.windowCount = 0;
    if (!v.clip->streamed()) return true;
    v.stream = v.clip->OpenStream();
    // Enough for one block at the highest rate, plus the interpolation's neighbours.
    double maxStep = double(kMaxRate) * v.clip->sampleRate / sampleRate_;
    auto frames = std::size_t(std::ceil(kBlockFrames * maxStep)) + 8;
    v.window.assign(frames * std::size_t(v.clip->channels), 0.0f);
    return bool(v.stream);
}

bool Mixer::TakeNext(Voice& v, double over) {
    // `over` source frames past the old end are that many output frames at the old rate; the new clip
    // starts the same fraction of a frame in, so the seam keeps the output's sample grid.
    const double outFrames = over / Step(v);
    v.active = Load(v, std::move(v.next));
    v.next.reset();
    if (v.active) v.pos = outFrames * Step(v);
    return v.active;
}

bool Mixer::Queue(VoiceId voice, std::shared_ptr<const AudioClip> next) {
    Voice* v = Find(voice);
    if (!v || v->stopping || !next || next->frames() == 0 || next->sampleRate <= 0) return false;
    v->next = std::move(next);
    return true;
}

std::shared_ptr<const AudioClip> Mixer::Clip(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->stopping ? v->clip : nullptr;
}

void Mixer::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) v->stopping = true;
}

void Mixer::StopAll() {
    for (auto& v : voices_)
        if (v.active) v.stopping = true;
}

bool Mixer::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->stopping;
}

void Mixer::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = pitch;
}

void Mixer::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = std::max(volume, 0.0f);
}

double Mixer::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || v->stopping) return -1.0;
    return v->pos / v->clip->sampleRate;
}

int Mixer::PlayingCount() const {
    int n = 0;
    for (auto& v : voices_) n += v.active && !v.stopping;
    return n;
}

void Mixer::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::FillWindow(Voice& v, std::int64_t first, std::int64_t last) {
    const int ch = v.clip->channels;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, v.clip->frames() - 1);
    std::int64_t end = v.windowFirst + v.windowCount; // next frame the stream renders
    if (last < end) return;
    const auto capacity = std::int64_t(v.window.size()) / ch;
    if (first > end) {
        // Playback moved on without sound (Advance): render and drop the skipped frames.
        while (end < first) {
            int n = int(std::min(capacity, first - end));
            v.stream->Render(v.window.data(), n);
            end += n;
        }
        v.windowFirst = first;
        v.windowCount = 0;
    } else if (first > v.windowFirst) {
        std::int64_t keep = end - first;
        std::memmove(v.window.data(), v.window.data() + (first - v.windowFirst) * ch,
                     std::size_t(keep * ch) * sizeof(float));
        v.windowFirst = first;
        v.windowCount = keep;
    }
    std::int64_t want = std::min(last + 1 - end, capacity - v.windowCount);
    if (want > 0) {
        v.stream->Render(v.window.data() + v.windowCount * ch, int(want));
        v.windowCount += want;
    }
}

void Mixer::Rewind(Voice& v) {
    v.pos -= double(v.clip->frames());
    if (v.pos < 0) v.pos = 0;
    if (v.stream) {
        v.stream->Rewind();
        v.windowFirst = v.windowCount = 0;
    }
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    if (v.delay > 0) {
        auto wait = int(std::min<std::int64_t>(v.delay, frames));
        v.delay -= wait;
        if (v.stopping) {
            v.active = false;
            return;
        }
        out += std::ptrdiff_t(wait) * kChannels;
        frames -= wait;
        if (frames <= 0) return;
    }
    const AudioClip& clip = *v.clip;
    const int ch = clip.channels;
    const std::int64_t total = clip.frames();
    const double step = Step(v);
    // A looping in-memory clip reads across its seam; any other clip reads silence past its ends.
    const bool wrap = v.loop && !v.stream;
    for (int done = 0; done < frames && v.active;) {
        const int n = std::min(kBlockFrames, frames - done);
        View src{clip.data().data(), 0, total, ch};
        if (v.stream) {
            auto first = std::int64_t(std::floor(v.pos)) - 1;
            auto last = std::int64_t(std::floor(v.pos + step * (n - 1))) + 2;
            FillWindow(v, first, last);
            src = View{v.window.data(), v.windowFirst, v.windowCount, ch};
        }
        auto at = [&](std::int64_t f, int c) {
            if (wrap) f = ((f % total) + total) % total;
            return src.At(f, c);
        };
        const float g0 = v.gain;
        const float g1 = v.stopping ? 0.0f : v.volume;
        const float dg = (g1 - g0) / float(n);
        float* o = out + done * kChannels;
        int i = 0;
        for (; i < n; ++i) {
            auto idx = std::int64_t(v.pos);
            if (idx >= total) break;
            auto t = float(v.pos - double(idx));
            float g = g0 + dg * float(i + 1);
            float l = Hermite(at(idx - 1, 0), at(idx, 0), at(idx + 1, 0), at(idx + 2, 0), t);
            float r = l;
            if (ch == 2) r = Hermite(at(idx - 1, 1), at(idx, 1), at(idx + 1, 1), at(idx + 2, 1), t);
            o[2 * i] += l * g;
            o[2 * i + 1] += r * g;
            v.pos += step;
        }
        v.gain = g0 + dg * float(i);
        done += i;
        if (v.stopping && i == n)
            v.active = false;
        else if (v.pos >= double(total)) {
            if (v.loop && !v.stopping) {
                Rewind(v);
            } else if (v.next && !v.stopping) {
                // The queued clip takes over on this very frame, for the rest of the buffer.
                if (TakeNext(v, v.pos - double(total))) MixVoice(v, o + i * kChannels, frames - done);
                return;
            } else {
                v.active = false;
            }
        }
        if (i == 0 && !v.active) break;
    }
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + std::size_t(frames) * kChannels, 0.0f);
    if (frames <= 0) return;
    // Pausing: only the frames of the fade are played, so the voices stop where the sound died away.
    const float fadeStep = 1.0f / std::max(1.0f, kPauseFadeSeconds * float(sampleRate_));
    int live = frames;
    if (paused_) {
        if (pauseGain_ <= 0) return;
        live = std::min(frames, int(std::ceil(pauseGain_ / fadeStep)));
    }
    if (heard_) unheard_.assign(std::size_t(live) * kChannels, 0.0f);
    for (auto& v : voices_)
        if (v.active) MixVoice(v, !heard_ || heard_(*v.clip) ? out : unheard_.data(), live);
    // Master gain (ramped over the buffer), then the limiter, then the pause fade.
    const float m0 = appliedMaster_, dm = (master_ - appliedMaster_) / float(live);
    appliedMaster_ = master_;
    for (int i = 0; i < live; ++i) {
        float m = m0 + dm * float(i + 1);
        float l = out[2 * i] * m, r = out[2 * i + 1] * m;
        Limit(l, r);
        pauseGain_ = paused_ ? std::max(0.0f, pauseGain_ - fadeStep) : std::min(1.0f, pauseGain_ + fadeStep);
        out[2 * i] = std::clamp(l * pauseGain_, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(r * pauseGain_, -1.0f, 1.0f);
    }
    mixed_ += live;
}

void Mixer::Advance(std::int64_t frames) {
    if (paused_) return;
    frames = std::max<std::int64_t>(frames, 0);
    mixed_ += frames;
    for (auto& v : voices_) {
        if (!v.active) continue;
        if (v.stopping) {
            v.active = false;
            continue;
        }
        std::int64_t wait = std::min(v.delay, frames);
        v.delay -= wait;
        v.pos += Step(v) * double(frames - wait);
        const auto total = double(v.clip->frames());
        if (v.pos < total) continue;
        if (!v.loop && v.next) {
            if (TakeNext(v, v.pos - total) && v.pos >= double(v.clip->frames())) v.active = false;
            continue;
        }
        if (!v.loop) {
            v.active = false;
            continue;
        }
        v.pos = std::fmod(v.pos, total) + total; // Rewind takes one length off
        Rewind(v);
    }
}

} // namespace tp
