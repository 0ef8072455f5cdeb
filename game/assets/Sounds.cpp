#include "game/assets/Sounds.hpp"

#include "game/assets/Synth.hpp"

#include <array>
#include <cmath>

namespace tp {

namespace {

using Tone = Synth::Tone;
using Noise = Synth::Noise;
using Wave = Synth::Wave;
using Filter = Synth::Filter;

float Hz(float midi) {
    return Synth::NoteHz(midi);
}

// A soft struck bell: an FM sine whose brightness fades faster than its body.
Tone Bell(float at, float midi, float length, float gain, float bright = 1.0f) {
    return Tone{.at = at,
                .length = length,
                .hz = Hz(midi),
                .attack = 0.002f,
                .decay = length * 0.35f,
                .gain = gain,
                .fmRatio = 3.5f,
                .fmIndex = 1.2f * bright,
                .fmDecay = 0.08f};
}

AudioClip Pop(float lufs) {
    // A water bubble: a sine whose pitch shoots up as it bursts, with a wet tick.
    Synth s(0.16f);
    s.Add(Tone{.length = 0.09f, .hz = 380, .hzEnd = 1250, .glide = 0.05f, .attack = 0.002f, .decay = 0.03f});
    s.Add(Tone{.length = 0.06f, .hz = 760, .hzEnd = 2400, .glide = 0.04f, .decay = 0.015f, .gain = 0.25f});
    s.Add(Noise{.length = 0.02f,
                .decay = 0.006f,
                .gain = 0.35f,
                .filter = Filter::Bandpass,
                .hz = 3000,
                .q = 1.5f,
                .seed = 7});
    s.Reverb(0.12f, 0.4f);
    return s.Finish("pop", lufs);
}

AudioClip Ice(float lufs) {
    // Cracking: a few sharp filtered ticks, then glassy shards ringing out.
    Synth s(0.5f);
    const std::array<float, 5> at = {0.0f, 0.018f, 0.041f, 0.07f, 0.11f};
    for (std::size_t i = 0; i < at.size(); ++i)
        s.Add(Noise{.at = at[i],
                    .length = 0.03f,
                    .decay = 0.006f,
                    .gain = 1.0f - 0.13f * float(i),
                    .filter = Filter::Bandpass,
                    .hz = 2600.0f + 700.0f * float(i % 3),
                    .q = 2.0f,
                    .seed = unsigned(11 + i)});
    s.Add({Tone{.at = 0.01f, .length = 0.35f, .hz = 2637, .decay = 0.08f, .gain = 0.22f},
           Tone{.at = 0.04f, .length = 0.3f, .hz = 3951, .decay = 0.06f, .gain = 0.15f},
           Tone{.at = 0.09f, .length = 0.3f, .hz = 3136, .decay = 0.07f, .gain = 0.12f}});
    s.Apply(Filter::Highpass, 500);
    s.Apply(Filter::Lowpass, 5500); // crisp, not piercing on a phone speaker
    s.Reverb(0.2f, 0.6f);
    return s.Finish("ice", lufs);
}

AudioClip Chain(float lufs) {
    // Two metal links knocking: inharmonic partials that die quickly.
    Synth s(0.45f);
    for (float at : {0.0f, 0.075f}) {
        float base = at == 0 ? 1180.0f : 1420.0f;
        for (auto [ratio, gain] : {std::pair{1.0f, 0.6f}, {2.76f, 0.35f}, {5.4f, 0.15f}, {8.93f, 0.05f}})
            s.Add(Tone{.at = at,
                       .length = 0.3f,
                       .hz = base * ratio,
                       .decay = 0.07f / std::sqrt(ratio),
                       .gain = gain});
        s.Add(Noise{.at = at,
                    .length = 0.012f,
                    .decay = 0.003f,
                    .gain = 0.3f,
                    .filter = Filter::Highpass,
                    .hz = 3000,
                    .seed = 5});
    }
    s.Apply(Filter::Lowpass, 7500);
    s.Reverb(0.15f, 0.5f);
    return s.Finish("chain", lufs);
}

AudioClip Bounce(float lufs) {
    // Kept to a pure tone and one soft overtone: the game plays it up to four times faster.
    Synth s(0.12f);
    s.Add({Tone{.length = 0.11f, .hz = 587, .hzEnd = 560, .attack = 0.002f, .decay = 0.035f},
           Tone{.length = 0.06f, .hz = 1174, .decay = 0.015f, .gain = 0.18f}});
    return s.Finish("bounce", lufs);
}

AudioClip Shell(float lufs) {
    // A bright two-note pling with a short echo.
    Synth s(0.6f);
    s.Add({Bell(0.0f, 88, 0.35f, 0.7f, 0.6f), Bell(0.07f, 95, 0.45f, 0.6f, 0.6f)});
    s.Apply(Filter::Lowpass, 7000);
    s.Echo(0.11f, 0.3f, 0.25f);
    return s.Finish("shell", lufs);
}

AudioClip GameOver(float lufs) {
    // Three bells falling, calm rather than sad, on a soft low fifth.
    Synth s(2.2f);
    s.Add({Bell(0.0f, 79, 0.9f, 0.6f), Bell(0.28f, 76, 0.9f, 0.6f), Bell(0.56f, 72, 1.5f, 0.7f)});
    s.Add({Tone{.at = 0.56f, .length = 1.6f, .hz = Hz(48), .attack = 0.06f, .decay = 0.6f, .gain = 0.3f},
           Tone{.at = 0.56f, .length = 1.6f, .hz = Hz(55), .attack = 0.06f, .decay = 0.6f, .gain = 0.2f}});
    s.Reverb(0.3f, 1.4f);
    return s.Finish("gameover", lufs);
}

AudioClip Best(float lufs) {
    // Game over with a new best: the bells climb instead, ending on a bright major chord.
    Synth s(2.4f);
    const std::array<float, 4> notes = {72, 76, 79, 84};
    for (std::size_t i = 0; i < notes.size(); ++i) s.Add(Bell(0.14f * float(i), notes[i], 1.0f, 0.55f));
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f})
        s.Add(Tone{.at = 0.56f,
                   .length = 1.8f,
                   .hz = Hz(n),
                   .wave = Wave::Triangle,
                   .attack = 0.03f,
                   .decay = 0.7f,
                   .gain = 0.12f});
    s.Reverb(0.3f, 1.4f);
    return s.Finish("best", lufs);
}

AudioClip Star(int i, float lufs) {
    // Rising major-pentatonic chimes, one per star.
    constexpr std::array<float, 5> notes = {84, 86, 88, 91, 93};
    Synth s(1.1f);
    s.Add({Bell(0.0f, notes[std::size_t(i)], 0.9f, 0.7f, 0.8f),
           Tone{.length = 0.6f, .hz = Hz(notes[std::size_t(i)] + 12), .decay = 0.12f, .gain = 0.15f}});
    s.Reverb(0.25f, 1.0f);
    return s.Finish("star" + std::to_string(i + 1), lufs);
}

AudioClip LevelUp(float lufs) {
    // A short fanfare: a rising arpeggio, then the full chord with a shimmer above.
    Synth s(2.0f);
    const std::array<float, 4> run = {67, 72, 76, 79};
    for (std::size_t i = 0; i < run.size(); ++i) {
        float at = 0.1f * float(i);
        s.Add(Tone{.at = at,
                   .length = 0.3f,
                   .hz = Hz(run[i]),
                   .wave = Wave::Saw,
                   .attack = 0.01f,
                   .decay = 0.12f,
                   .gain = 0.25f});
        s.Add(Bell(at, run[i] + 12, 0.4f, 0.3f));
    }
    for (float n : {60.0f, 72.0f, 76.0f, 79.0f, 84.0f})
        s.Add(Tone{.at = 0.42f,
                   .length = 1.4f,
                   .hz = Hz(n),
                   .wave = Wave::Saw,
                   .attack = 0.02f,
                   .decay = 0.5f,
                   .gain = 0.16f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.003f});
    for (int i = 0; i < 6; ++i)
        s.Add(Bell(0.45f + 0.08f * float(i), 91.0f + float((i * 5) % 12), 0.5f, 0.18f));
    s.Apply(Filter::Lowpass, 4200); // takes the buzz off the saws
    s.Reverb(0.28f, 1.3f);
    return s.Finish("levelup", lufs);
}

AudioClip Purchase(float lufs) {
    // A sparkle: quick high bells running up, trailing an echo.
    Synth s(1.3f);
    constexpr std::array<float, 8> notes = {79, 84, 86, 88, 91, 93, 96, 98};
    for (std::size_t i = 0; i < notes.size(); ++i)
        s.Add(Bell(0.035f * float(i), notes[i], 0.35f, 0.5f - 0.03f * float(i), 0.6f));
    s.Add(Noise{.length = 0.4f,
                .attack = 0.05f,
                .decay = 0.12f,
                .gain = 0.08f,
                .filter = Filter::Highpass,
                .hz = 7000,
                .seed = 3});
    s.Apply(Filter::Lowpass, 8000);
    s.Echo(0.09f, 0.35f, 0.3f);
    s.Reverb(0.25f, 1.0f);
    return s.Finish("purchase", lufs);
}

AudioClip Anchor(float lufs) {
    // A heavy drop through water: a falling whoosh, a low thump and a dull clank.
    Synth s(1.0f);
    s.Add(Noise{.length = 0.35f,
                .attack = 0.08f,
                .decay = 0.12f,
                .gain = 0.5f,
                .filter = Filter::Lowpass,
                .hz = 1800,
                .hzEnd = 500,
                .q = 1.2f,
                .seed = 9});
    s.Add(Tone{
        .at = 0.22f, .length = 0.5f, .hz = 110, .hzEnd = 48, .glide = 0.25f, .decay = 0.16f, .gain = 0.8f});
    for (auto [ratio, gain] : {std::pair{1.0f, 0.25f}, {2.4f, 0.15f}, {4.1f, 0.08f}})
        s.Add(Tone{.at = 0.22f, .length = 0.4f, .hz = 420 * ratio, .decay = 0.06f, .gain = gain});
    // The thump's overtones, which a phone's small speaker can play where it cannot play the thump.
    for (auto [ratio, gain] : {std::pair{4.0f, 1.0f}, {6.0f, 0.7f}, {9.0f, 0.45f}})
        s.Add(Tone{.at = 0.22f,
                   .length = 0.45f,
                   .hz = 110 * ratio,
                   .hzEnd = 48 * ratio,
                   .glide = 0.25f,
                   .decay = 0.12f,
                   .gain = gain});
    s.Apply(Filter::Lowpass, 3000);
    s.Reverb(0.2f, 0.9f);
    return s.Finish("anchor", lufs);
}

AudioClip Click(float lufs) {
    // Short and soft: a rounded tick that does not tire after a hundred presses. Its body lasts long enough
    // to stand over the menu's music without a sharper peak.
    Synth s(0.08f);
    s.Add(Tone{.length = 0.06f, .hz = 1500, .hzEnd = 1100, .attack = 0.001f, .decay = 0.016f});
    s.Add(Noise{.length = 0.006f, .decay = 0.002f, .gain = 0.15f, .filter = Filter::Bandpass, .hz = 4000});
    return s.Finish("click", lufs);
}

using Recipe = AudioClip (*)(float lufs);
struct Entry {
    const char* name;
    Recipe make;
    float lufs;
};
constexpr Entry kRecipes[] = {
    {"pop", Pop, Sounds::kGameplay},
    {"ice", Ice, Sounds::kGameplay},
    {"chain", Chain, Sounds::kGameplay},
    {"bounce", Bounce, Sounds::kBounce},
    {"shell", Shell, Sounds::kReward},
    {"gameover", GameOver, Sounds::kJingle},
    {"best", Best, Sounds::kJingle},
    {"levelup", LevelUp, Sounds::kJingle},
    {"purchase", Purchase, Sounds::kReward},
    {"anchor", Anchor, Sounds::kGameplay},
    {"click", Click, Sounds::kInterface},
    {"star1", [](float lufs) { return Star(0, lufs); }, Sounds::kReward},
    {"star2", [](float lufs) { return Star(1, lufs); }, Sounds::kReward},
    {"star3", [](float lufs) { return Star(2, lufs); }, Sounds::kReward},
    {"star4", [](float lufs) { return Star(3, lufs); }, Sounds::kReward},
    {"star5", [](float lufs) { return Star(4, lufs); }, Sounds::kReward},
};

} // namespace

std::vector<std::string> Sounds::Names() {
    std::vector<std::string> out;
    for (const Entry& e : kRecipes) out.emplace_back(e.name);
    return out;
}

std::optional<AudioClip> Sounds::Make(std::string_view name) {
    for (const Entry& e : kRecipes)
        if (name == e.name) return e.make(e.lufs);
    return std::nullopt;
}

float Sounds::Target(std::string_view name) {
    for (const Entry& e : kRecipes)
        if (name == e.name) return e.lufs;
    return 0;
}

std::vector<AudioClip> Sounds::MakeAll() {
    std::vector<AudioClip> all;
    for (const Entry& e : kRecipes) all.push_back(e.make(e.lufs));
    return all;
}

} // namespace tp
