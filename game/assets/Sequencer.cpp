#include "game/assets/Sequencer.hpp"

#include "game/assets/Synth.hpp"

#include <pcg_random.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace tp {

namespace {

using Instrument = Sequencer::Instrument;
using Note = Sequencer::Note;

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};

int BarsOf(char section) {
    return section == 'A' || section == 'B' ? 8 : 4;
}

// Pitch class (0 to 11, relative to the tonic) of scale degree d (any integer).
int DegreeSemitones(int d) {
    int oct = d >= 0 ? d / 7 : -((6 - d) / 7);
    return kMajor[std::size_t(d - 7 * oct)] + 12 * oct;
}

int Fold(int midi, int low) { // into [low, low + 12)
    while (midi < low) midi += 12;
    while (midi >= low + 12) midi -= 12;
    return midi;
}

// A bar's rhythm: (start, length) in eighths.
using Rhythm = std::vector<std::pair<int, int>>;
const std::array<Rhythm, 8> kRhythms = {{
    {{0, 2}, {2, 2}, {4, 3}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
    {{1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 2}, {3, 1}, {4, 2}, {6, 1}, {7, 1}},
    {{2, 2}, {4, 2}, {6, 2}},
    {{0, 3}, {3, 3}, {6, 2}},
    {{0, 7}},
}};

struct Composer {
    const Sequencer::Song& song;
    pcg32 rng;
    int tonic; // pitch class of the key
    double eighth;
    std::vector<Note> notes;
    std::vector<int> melodyScale; // MIDI notes of the lead's pentatonic range

    explicit Composer(const Sequencer::Song& s)
        : song(s), rng(s.seed), tonic(((s.key % 12) + 12) % 12), eighth(30.0 / s.bpm) {
        for (int m = 69; m <= 88; ++m)
            if (std::find(kPentatonic.begin(), kPentatonic.end(), (m - tonic + 120) % 12) !=
                kPentatonic.end())
                melodyScale.push_back(m);
    }

    int Pick(int n) { return int(rng(std::uint32_t(n))); }
    float Rand() { return float(rng()) / 4294967296.0f; }

    double At(int bar, double eighths) const {
        double e = std::floor(eighths), frac = eighths - e;
        double swung = (int(e) % 2 == 1) ? song.swing : 0.0;
        return (bar * 8 + e + swung + frac) * eighth;
    }

    void Add(int bar, double start8, double len8, float midi, float vel, Instrument inst, float pan = 0) {
        notes.push_back(Note{At(bar, start8), len8 * eighth, midi, vel, inst, pan});
    }

    // Chord tones (MIDI) of degree d near `low`: a seventh chord, closed voicing.
    std::vector<int> Chord(int d, int low) const {
        std::vector<int> out;
        for (int k : {0, 2, 4, 6}) out.push_back(Fold(song.key + DegreeSemitones(d + k), low));
        std::sort(out.begin(), out.end());
        return out;
    }

    bool IsChordTone(int midi, int d) const {
        for (int k : {0, 2, 4})
            if ((midi - song.key - DegreeSemitones(d + k)) % 12 == 0) return true;
        return false;
    }

    // Index into melodyScale of the chord tone nearest to index i.
    int SnapToChord(int i, int d) const {
        for (int r = 0; r < int(melodyScale.size()); ++r)
            for (int j : {i - r, i + r})
                if (j >= 0 && j < int(melodyScale.size()) && IsChordTone(melodyScale[std::size_t(j)], d))
                    return j;
        return i;
    }

    void Pad(int bar, int degree, float vel) {
        for (int m : Chord(degree, 55))
            Add(bar, 0, 8, float(m), vel, Instrument::Pad, (m % 2 ? 0.3f : -0.3f));
    }

    void Bass(int bar, int degree, bool last) {
        int root = Fold(song.key + DegreeSemitones(degree), 36);
        int fifth = root + 7;
        if (last) {
            Add(bar, 0, 6, float(root), 0.9f, Instrument::Bass);
            return;
        }
        if (song.groove == 0) {
            Add(bar, 0, 3, float(root), 0.9f, Instrument::Bass);
            Add(bar, 3, 1, float(root), 0.6f, Instrument::Bass);
            Add(bar, 4, 2, float(fifth), 0.75f, Instrument::Bass);
            Add(bar, 6, 1, float(root + 12), 0.55f, Instrument::Bass);
            Add(bar, 7, 1, float(fifth), 0.6f, Instrument::Bass);
        } else {
            Add(bar, 0, 2, float(root), 0.9f, Instrument::Bass);
            Add(bar, 2, 1, float(root + 12), 0.5f, Instrument::Bass);
            Add(bar, 3, 3, float(fifth), 0.75f, Instrument::Bass);
            Add(bar, 6, 2, float(root), 0.65f, Instrument::Bass);
        }
    }

    void Drums(int bar, bool kick, bool snap) {
        for (int e = 0; e < 8; ++e)
            Add(bar, e, 0.5, 0, (e % 2 ? 0.75f : 0.45f) * (0.85f + 0.15f * Rand()), Instrument::Shaker,
                0.35f);
        if (kick) {
            Add(bar, 0, 1, 0, 1.0f, Instrument::Kick);
            Add(bar, song.groove == 0 ? 4 : 5, 1, 0, 0.8f, Instrument::Kick);
            if (song.groove == 1) Add(bar, 7, 1, 0, 0.45f, Instrument::Kick);
        }
        if (snap) {
            Add(bar, 2, 1, 0, 0.8f, Instrument::Snap, -0.2f);
            Add(bar, 6, 1, 0, 0.8f, Instrument::Snap, -0.2f);
        }
        if (Rand() < 0.35f)
            Add(bar, Pick(8), 1, float(84 + Pick(12)), 0.7f, Instrument::Drop, Rand() * 1.4f - 0.7f);
    }

    void Arpeggio(int bar, int degree) {
        auto c = Chord(degree, 67);
        static constexpr std::array<int, 8> kOrder = {0, 1, 2, 3, 2, 1, 0, 2};
        for (int e = 0; e < 8; ++e)
            Add(bar, e, 1, float(c[std::size_t(kOrder[std::size_t(e)])] + 12), e % 2 ? 0.6f : 0.8f,
                Instrument::Pluck, e % 2 ? 0.55f : -0.55f);
    }

    // A section's melodic idea: the rhythms of its two bars and the steps between notes.
    struct Motif {
        std::array<int, 2> rhythm;
        int variation; ///< rhythm of the varied bar
        std::array<int, 6> steps;
    };

    Motif MakeMotif(bool bridge) {
        auto rhythm = [&] { return bridge ? std::array{0, 2, 5, 6}[std::size_t(Pick(4))] : Pick(5); };
        Motif m{{rhythm(), rhythm()}, rhythm(), {}};
        for (int& st : m.steps)
            st = std::array{-1, -1, -1, 1, 1, 1, 0, 2, -2}[std::size_t(Pick(9))]; // mostly steps
        return m;
    }

    // An eight-bar melody in four two-bar phrases: the motif, its answer a step
    // higher, the motif turned upside down, and a falling cadence onto a long chord tone.
    void Melody(int bar0, const std::array<int, 4>& chords, const Motif& m, bool bridge) {
        const int top = int(melodyScale.size()) - 1;
        const int home = int(melodyScale.size()) / 2 + (bridge ? 2 : -1);
        constexpr std::array<int, 4> kLift = {0, 2, 1, 1};
        for (int b = 0; b < 8; ++b) {
            const int phrase = b / 2, degree = chords[std::size_t(b % 4)];
            int r = m.rhythm[std::size_t(b % 2)];
            if (b == 5) r = m.variation;
            if (b == 7) r = 7;
            const Rhythm& rh = kRhythms[std::size_t(r)];
            int idx = home + kLift[std::size_t(phrase)] + (b % 2 ? 1 : 0);
            for (std::size_t n = 0; n < rh.size(); ++n) {
                if (n == 0) {
                    idx = SnapToChord(std::clamp(idx, 0, top), degree);
                } else {
                    int step = m.steps[(n - 1 + std::size_t(b % 2) * 3) % m.steps.size()];
                    if (phrase == 2) step = -step;                   // the motif upside down
                    if (phrase == 3) step = -std::abs(step) / 2 - 1; // the cadence falls
                    idx = std::clamp(idx + step, 0, top);
                }
                float vel = n == 0 ? 0.9f : 0.7f + 0.1f * Rand();
                Add(bar0 + b, rh[n].first, rh[n].second, float(melodyScale[std::size_t(idx)]), vel,
                    Instrument::Lead, 0.1f);
            }
        }
    }

    void Compose() {
        // Each section keeps its melody wherever it comes back, so the song has a tune to recognise.
        const Motif verseMotif = MakeMotif(false), bridgeMotif = MakeMotif(true);
        int bar = 0, sectionIndex = 0;
        const int totalSections = int(song.form.size());
        for (char sec : song.form) {
            const bool last = sectionIndex == totalSections - 1;
            const auto& chords = sec == 'B' ? song.bridge : song.verse;
            int bars = BarsOf(sec);
            if (sec == 'A') Melody(bar, chords, verseMotif, false);
            if (sec == 'B') Melody(bar, chords, bridgeMotif, true);
            for (int b = 0; b < bars; ++b) {
                int degree = chords[std::size_t(b % 4)];
                if (sec == 'O') degree = b < 3 ? song.verse[std::size_t(b)] : 0;
                Pad(bar + b, degree, sec == 'I' ? 0.6f + 0.1f * float(b) : 0.9f);
                bool endBar = sec == 'O' && b == bars - 1;
                if (sec != 'I' || b >= 2) Bass(bar + b, degree, endBar);
                if (sec == 'O') {
                    if (b < 2) Drums(bar + b, true, b == 0);
                } else {
                    Drums(bar + b, sec != 'I' || b >= 2, sec != 'I');
                }
                if ((sec == 'B' || (sec == 'A' && sectionIndex > 1)) && b % 4 != 3) Arpeggio(bar + b, degree);
            }
            if (last && sec == 'O')
                Add(bar + bars - 1, 0, 6,
                    float(melodyScale[std::size_t(SnapToChord(int(melodyScale.size()) / 2, 0))]), 0.8f,
                    Instrument::Lead, 0.1f);
            bar += bars;
            ++sectionIndex;
        }
        std::stable_sort(notes.begin(), notes.end(),
                         [](const Note& a, const Note& b) { return a.at < b.at; });
    }
};

double TotalBars(const Sequencer::Song& s) {
    int bars = 0;
    for (char c : s.form) bars += BarsOf(c);
    return bars;
}

// ---- rendering --------------------------------------------------------------

constexpr float kDt = 1.0f / Sequencer::kRate;
constexpr float kLevel = 0.7f; // peaks near -6 dBFS, level with the effects

// Per instrument: two decay time constants (s; 0 = none) used by its sound, the
// release after the note's length (time constant, s), and how long it can ring at
// most when it decays by itself (s; 0 = held until released).
struct Timbre {
    float decay0, decay1, release, ring;
};

Timbre TimbreOf(Instrument i) {
    switch (i) {
    case Instrument::Pad:
        return {0, 0, 0.27f, 0};
    case Instrument::Lead:
        return {0.5f, 0.2f, 0.105f, 0};
    case Instrument::Bass:
        return {0.25f, 0, 0.024f, 0};
    case Instrument::Pluck:
        return {0.16f, 0.05f, 0.06f, 1.1f};
    case Instrument::Kick:
        return {0.11f, 0.035f, 0.05f, 0.8f};
    case Instrument::Snap:
        return {0.025f, 0.02f, 0.05f, 0.2f};
    case Instrument::Shaker:
        return {0.025f, 0, 0.05f, 0.2f};
    case Instrument::Drop:
        return {0.03f, 0, 0.05f, 0.25f};
    }
    return {};
}

float PerSample(float tc) {
    return tc > 0 ? std::exp(-kDt / tc) : 1.0f;
}

// One sounding note with its oscillator state. Decays run as per-sample products.
struct Voice {
    const Note* note;
    std::int64_t start;   ///< frame
    std::int64_t end;     ///< first frame at which it is silent (below -60 dB)
    std::int64_t gateEnd; ///< frame at which the release begins
    float hz;
    double upper = 2; ///< the first harmonic at or above 500 Hz
    float bright = 1; ///< the lead's FM depth
    double ph[3] = {0, 0, 0};
    float d0 = 1, d1 = 1, gate = 1;
    float k0 = 1, k1 = 1, kRelease = 1;
    float lp = 0, lp2 = 0, hpPrev = 0; // filter state
    std::uint32_t noise = 1;

    static Voice Start(const Note& n, float bright, std::uint32_t seed) {
        Timbre tb = TimbreOf(n.instrument);
        Voice v{};
        v.note = &n;
        v.start = std::int64_t(n.at * Sequencer::kRate);
        double held = n.length + 6.9 * tb.release;
        if (tb.ring > 0) held = std::min(held, double(tb.ring));
        v.end = v.start + std::int64_t(held * Sequencer::kRate) + 1;
        v.gateEnd = v.start + std::int64_t(n.length * Sequencer::kRate);
        v.hz = Synth::NoteHz(n.midi);
        v.upper = std::max(2.0, std::ceil(500.0 / v.hz));
        v.bright = bright;
        v.k0 = PerSample(tb.decay0), v.k1 = PerSample(tb.decay1), v.kRelease = PerSample(tb.release);
        v.noise = seed | 1u;
        return v;
    }

    float White() {
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        return float(noise) / 2147483648.0f - 1.0f;
    }

    // The sample at frame f (called for consecutive frames).
    float Next(std::int64_t f) {
        const float t = float(f - start) * kDt;
        const float v = note->velocity;
        float x = 0;
        switch (note->instrument) {
        case Instrument::Pad:
            x = 0.5f * Synth::Sin(ph[0]) + 0.35f * Synth::Sin(ph[1]) + 0.12f * Synth::Sin(ph[2]) +
                0.25f * Synth::Sin(upper * ph[0]); // a harmonic from 500 Hz up, for small speakers
            ph[0] += hz * kDt, ph[1] += hz * 1.0045f * kDt, ph[2] += hz * 2.002f * kDt;
            x *= std::min(t / 0.5f, 1.0f) * 0.075f * v;
            break;
        case Instrument::Lead: {
            float vib = 1.0f + (t > 0.3f ? 0.004f * Synth::Sin(5.0 * t) : 0.0f);
            float index = (1.4f * d1 + 0.25f) * bright;
            x = Synth::Sin(ph[0] + index * Synth::Sin(ph[1]) / (2 * std::numbers::pi_v<float>));
            ph[0] += hz * vib * kDt, ph[1] += 2.0 * hz * vib * kDt;
            x *= std::min(t / 0.012f, 1.0f) * (0.35f + 0.65f * d0) * 0.16f * v;
            break;
        }
        case Instrument::Bass:
            // Harmonics from 500 Hz up carry the line on a phone's speaker, which cannot play the
            // fundamental.
            x = Synth::Sin(ph[0]) + 0.22f * Synth::Sin(2 * ph[0]) + 0.08f * Synth::Sin(3 * ph[0]) +
                0.5f * Synth::Sin(upper * ph[0]) + 0.35f * Synth::Sin((upper + 1) * ph[0]) +
                0.2f * Synth::Sin((upper + 2) * ph[0]);
            ph[0] += hz * kDt;
            x *= std::min(t / 0.01f, 1.0f) * (0.65f + 0.35f * d0) * 0.3f * v;
            break;
        case Instrument::Pluck:
            x = Synth::Sin(ph[0] + 1.2f * d1 * Synth::Sin(ph[1]) / (2 * std::numbers::pi_v<float>));
            ph[0] += hz * kDt, ph[1] += hz * kDt;
            x *= std::min(t / 0.004f, 1.0f) * d0 * 0.07f * v;
            break;
        case Instrument::Kick:
            // The thump, and a short knock over it that a phone's speaker can play.
            x = (Synth::Sin(ph[0]) * d0 + 0.6f * Synth::Sin(ph[1]) * d1 * d1) * std::min(t / 0.002f, 1.0f) *
                0.38f * v;
            ph[0] += (48.0f + 90.0f * d1) * kDt;
            ph[1] += 900.0 * kDt;
            break;
        case Instrument::Snap: {
            // Band-limited noise (two one-pole filters) over a short body tone.
            float w = White();
            lp += 0.35f * (w - lp);
            float band = lp - lp2;
            lp2 += 0.08f * (lp - lp2);
            x = (0.8f * band * d0 + 0.3f * Synth::Sin(ph[0]) * d1) * 0.16f * v;
            ph[0] += 330.0 * kDt;
            break;
        }
        case Instrument::Shaker: {
            float w = White();
            float hp = w - hpPrev; // a soft high-pass
            hpPrev = w;
            lp += 0.6f * (hp - lp);
            x = lp * std::min(t / 0.006f, 1.0f) * d0 * 0.035f * v;
            break;
        }
        case Instrument::Drop:
            x = Synth::Sin(ph[0]) * std::min(t / 0.002f, 1.0f) * d0 * 0.09f * v;
            ph[0] += hz * (1.0f + 1.2f * std::min(t / 0.045f, 1.0f)) * kDt;
            break;
        }
        d0 *= k0, d1 *= k1;
        if (f >= gateEnd) gate *= kRelease;
        return x * gate;
    }
};

float SendOf(Instrument i) {
    switch (i) {
    case Instrument::Pad:
        return 0.5f;
    case Instrument::Lead:
        return 0.35f;
    case Instrument::Pluck:
        return 0.6f;
    case Instrument::Drop:
        return 0.7f;
    case Instrument::Snap:
        return 0.3f;
    default:
        return 0.08f;
    }
}

// A small stereo room: four damped combs and two all-passes per side.
class Room {
  public:
    Room() {
        constexpr std::array<int, 4> kComb = {1116, 1188, 1277, 1356};
        constexpr std::array<int, 2> kAllpass = {556, 441};
        for (int ch = 0; ch < 2; ++ch) {
            for (int i = 0; i < 4; ++i)
                comb_[ch][i].assign(std::size_t(kComb[std::size_t(i)] + 23 * ch), 0.0f);
            for (int i = 0; i < 2; ++i)
                ap_[ch][i].assign(std::size_t(kAllpass[std::size_t(i)] + 23 * ch), 0.0f);
        }
    }
    void Clear() {
        for (auto& side : comb_)
            for (auto& b : side) std::fill(b.begin(), b.end(), 0.0f);
        for (auto& side : ap_)
            for (auto& b : side) std::fill(b.begin(), b.end(), 0.0f);
        damp_ = {};
    }
    void Process(float in, float& l, float& r) {
        float out[2];
        for (int ch = 0; ch < 2; ++ch) {
            float acc = 0;
            for (int i = 0; i < 4; ++i) {
                auto& buf = comb_[ch][i];
                std::size_t& p = combPos_[ch][i];
                float y = buf[p];
                damp_[ch][i] = y * 0.55f + damp_[ch][i] * 0.45f;
                buf[p] = in + damp_[ch][i] * 0.82f;
                if (++p == buf.size()) p = 0;
                acc += y;
            }
            for (int i = 0; i < 2; ++i) {
                auto& buf = ap_[ch][i];
                std::size_t& p = apPos_[ch][i];
                float b = buf[p];
                buf[p] = acc + b * 0.5f;
                acc = b - acc * 0.5f;
                if (++p == buf.size()) p = 0;
            }
            out[ch] = acc * 0.25f;
        }
        l += out[0], r += out[1];
    }

  private:
    std::array<std::array<std::vector<float>, 4>, 2> comb_;
    std::array<std::array<std::size_t, 4>, 2> combPos_{};
    std::array<std::array<float, 4>, 2> damp_{};
    std::array<std::array<std::vector<float>, 2>, 2> ap_;
    std::array<std::array<std::size_t, 2>, 2> apPos_{};
};

class SongStream final : public ClipStream {
  public:
    SongStream(std::shared_ptr<const std::vector<Note>> notes, float bright)
        : notes_(std::move(notes)), bright_(bright) {
        voices_.reserve(256); // the audio thread should not allocate
        send_.reserve(8192);
    }

    void Render(float* out, int frames) override {
        std::fill(out, out + 2 * std::size_t(frames), 0.0f);
        const std::int64_t f0 = frame_, f1 = frame_ + frames;
        while (next_ < notes_->size() && std::int64_t((*notes_)[next_].at * Sequencer::kRate) < f1) {
            const Note& n = (*notes_)[next_++];
            voices_.push_back(Voice::Start(n, bright_, std::uint32_t(next_ * 2654435761u)));
        }
        send_.assign(std::size_t(frames), 0.0f);
        for (Voice& v : voices_) {
            const float pan = v.note->pan;
            const float gl = std::sqrt(0.5f * (1 - pan)), gr = std::sqrt(0.5f * (1 + pan));
            const float send = SendOf(v.note->instrument);
            for (std::int64_t f = std::max(f0, v.start); f < std::min(f1, v.end); ++f) {
                float x = v.Next(f);
                auto i = std::size_t(f - f0);
                out[2 * i] += x * gl;
                out[2 * i + 1] += x * gr;
                send_[i] += x * send;
            }
        }
        std::erase_if(voices_, [&](const Voice& v) { return v.end <= f1; });
        for (int i = 0; i < frames; ++i) {
            float& l = out[2 * i];
            float& r = out[2 * i + 1];
            room_.Process(send_[std::size_t(i)], l, r);
            // A gentle high cut: the music sits under water, the effects above it.
            lpL_ += 0.55f * (l - lpL_);
            lpR_ += 0.55f * (r - lpR_);
            l = kLevel * lpL_, r = kLevel * lpR_;
        }
        frame_ = f1;
    }

    void Rewind() override {
        next_ = 0;
        frame_ = 0;
        voices_.clear();
        room_.Clear();
        lpL_ = lpR_ = 0;
    }

  private:
    std::shared_ptr<const std::vector<Note>> notes_;
    float bright_;
    std::size_t next_ = 0;
    std::int64_t frame_ = 0;
    std::vector<Voice> voices_;
    std::vector<float> send_;
    Room room_;
    float lpL_ = 0, lpR_ = 0;
};

} // namespace

std::vector<Note> Sequencer::Compose(const Song& song) {
    Composer c(song);
    c.Compose();
    return std::move(c.notes);
}

double Sequencer::Length(const Song& song) {
    return TotalBars(song) * 8 * 30.0 / song.bpm + kTailSeconds;
}

AudioClip Sequencer::Make(const Song& song) {
    auto notes = std::make_shared<const std::vector<Note>>(Compose(song));
    auto frames = std::int64_t(std::llround(Length(song) * kRate));
    float bright = song.leadBright;
    return AudioClip{.name = song.name,
                     .sampleRate = kRate,
                     .channels = 2,
                     .stream = [notes, bright] { return std::make_unique<SongStream>(notes, bright); },
                     .streamFrames = frames};
}

} // namespace tp
