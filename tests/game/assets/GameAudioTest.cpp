#include "game/assets/Audio.hpp"
#include "game/assets/Sequencer.hpp"
#include "game/assets/Songs.hpp"
#include "game/assets/Sounds.hpp"
#include "game/assets/Synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tp;

namespace {

struct Level {
    float peak = 0;
    double rmsDb = -200;
};

Level Measure(const std::vector<float>& x) {
    Level l;
    double sum = 0;
    for (float v : x) l.peak = std::max(l.peak, std::fabs(v)), sum += double(v) * v;
    if (!x.empty() && sum > 0) l.rmsDb = 10 * std::log10(sum / double(x.size()));
    return l;
}

TEST(GameAudio, EveryEffectIsThereAndClean) {
    const std::vector<std::string> wanted = {"pop",   "ice",     "chain",    "bounce", "shell", "gameover",
                                             "best",  "levelup", "purchase", "anchor", "click", "star1",
                                             "star2", "star3",   "star4",    "star5"};
    EXPECT_EQ(Sounds::Names(), wanted);
    for (const auto& name : wanted) {
        SCOPED_TRACE(name);
        auto clip = Audio::Clip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_FALSE(clip->streamed());
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 3.0f);
        const auto& s = clip->data();
        ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        Level l = Measure(s);
        EXPECT_LE(l.peak, Synth::kMaxPeak + 1e-4f);
        EXPECT_GT(l.rmsDb, -40.0);
        // No click at either end.
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
    EXPECT_EQ(Audio::Clip("no such sound"), nullptr);
}

// Effects are synthesised when first played: the clip the game holds sounds as its recipe renders it.
TEST(GameAudio, AnEffectPlayedLateIsItsRecipeToTheSample) {
    for (const auto& name : Sounds::Names()) {
        SCOPED_TRACE(name);
        auto clip = Audio::Clip(name);
        auto made = Sounds::Make(name);
        ASSERT_TRUE(clip && made);
        EXPECT_EQ(clip->sampleRate, made->sampleRate);
        EXPECT_EQ(clip->channels, made->channels);
        EXPECT_EQ(clip->frames(), made->frames());
        EXPECT_TRUE(clip->data() == made->samples);
        EXPECT_EQ(Audio::Clip(name), clip) << "one clip per name";
    }
}

TEST(GameAudio, SongsLastOneToTwoMinutesAndEveryNoteFitsTheKey) {
    ASSERT_EQ(Songs::All().size(), 4u);
    for (const auto& song : Songs::All()) {
        SCOPED_TRACE(song.name);
        auto clip = Audio::Clip(song.name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->streamed());
        EXPECT_EQ(clip->channels, 2);
        EXPECT_GE(clip->length(), 60.0f);
        EXPECT_LE(clip->length(), 120.0f);
        EXPECT_NEAR(clip->length(), Sequencer::Length(song), 1e-3);

        auto notes = Sequencer::Compose(song);
        ASSERT_GT(notes.size(), 200u);
        int lead = 0;
        for (const auto& n : notes) {
            EXPECT_GE(n.at, 0.0);
            // Released notes ring out before the clip ends, so the song is never cut off.
            EXPECT_LT(n.at + n.length + 1.0, clip->length());
            using I = Sequencer::Instrument;
            if (n.instrument == I::Lead || n.instrument == I::Bass || n.instrument == I::Pad ||
                n.instrument == I::Pluck) {
                int pc = ((int(n.midi) - song.key) % 12 + 12) % 12;
                EXPECT_TRUE(pc == 0 || pc == 2 || pc == 4 || pc == 5 || pc == 7 || pc == 9 || pc == 11)
                    << n.midi << " at " << n.at;
                lead += n.instrument == I::Lead;
            }
        }
        EXPECT_GT(lead, 40);
        EXPECT_TRUE(std::is_sorted(notes.begin(), notes.end(),
                                   [](const auto& a, const auto& b) { return a.at < b.at; }));
    }
}

TEST(GameAudio, SongsRenderTheSameEveryTimeAtAGentleLevel) {
    for (const auto& song : Songs::All()) {
        SCOPED_TRACE(song.name);
        auto clip = Audio::Clip(song.name);
        constexpr int kFrames = Sequencer::kRate * 12; // the intro and the start of the first verse
        auto a = clip->OpenStream(), b = clip->OpenStream();
        std::vector<float> x(2 * kFrames), y(2 * kFrames);
        a->Render(x.data(), kFrames);
        for (int done = 0; done < kFrames;) { // pieces of any size give the same sound
            int n = std::min(997, kFrames - done);
            b->Render(y.data() + 2 * done, n);
            done += n;
        }
        EXPECT_EQ(x, y);
        Level l = Measure(x);
        EXPECT_LE(l.peak, 0.75f);
        EXPECT_GT(l.rmsDb, -30.0);
        EXPECT_LT(l.rmsDb, -14.0);
        a->Rewind();
        std::vector<float> z(2 * 4096);
        a->Render(z.data(), 4096);
        EXPECT_TRUE(std::equal(z.begin(), z.end(), x.begin()));
    }
}

} // namespace
