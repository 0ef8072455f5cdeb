#include "engine/core/Random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <sstream>
#include <vector>

namespace tp {
namespace {

TEST(Random, IntReachesBothEndsAndStaysInside) {
    Random rng(1);
    struct Case {
        std::int32_t lo, hi;
    };
    const Case cases[] = {{1, 6}, {-3, 3}, {0, 1}, {4, 0}, {9, 9}};
    for (Case c : cases) {
        const std::int32_t lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        std::vector<int> seen(hi - lo + 1);
        for (int n = 0; n < 2000; ++n) {
            const std::int32_t v = rng.Int(c.lo, c.hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            ++seen[v - lo];
        }
        for (int count : seen) EXPECT_GT(count, 0) << c.lo << ".." << c.hi;
    }
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min(),
                   kMax = std::numeric_limits<std::int32_t>::max();
    bool negative = false, positive = false;
    for (int n = 0; n < 100; ++n) {
        const std::int32_t v = rng.Int(kMin, kMax);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(rng.Int(kMax, kMax), kMax);
    EXPECT_EQ(rng.Int(kMin, kMin), kMin);
}

TEST(Random, IntIsUnbiased) {
    // A span of 3 * 2^30 values: taking the raw 32 bits modulo the span would draw the lowest third
    // twice as often as the rest (1/2 of the draws instead of 1/3).
    Random rng(2);
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = (1 << 30) - 1; // lo + 3 * 2^30 - 1
    const int draws = 30000;
    int lowThird = 0;
    for (int n = 0; n < draws; ++n)
        if (static_cast<std::int64_t>(rng.Int(lo, hi)) - lo < (std::int64_t{1} << 30)) ++lowThird;
    EXPECT_NEAR(static_cast<double>(lowThird) / draws, 1.0 / 3.0, 0.02);
}

TEST(Random, FloatStaysInTheClosedRange) {
    Random rng(3);
    for (auto [lo, hi] :
         {std::pair{0.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {2.5f, 2.5f}, {1e-3f, 1e30f}}) {
        const float a = std::min(lo, hi), b = std::max(lo, hi);
        float least = b, most = a;
        for (int n = 0; n < 5000; ++n) {
            const float v = rng.Float(lo, hi);
            ASSERT_GE(v, a);
            ASSERT_LE(v, b);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        if (a < b) {
            EXPECT_LT(least, a + (b - a) * 0.01f) << "spans the range";
            EXPECT_GT(most, b - (b - a) * 0.01f) << "spans the range";
        }
    }
    EXPECT_EQ(rng.Float(2.5f, 2.5f), 2.5f);
}

// The draws a seed gives are part of the game (replays, the autoplayer): pinned here, and the same on the
// web. The values were checked against an independent implementation of pcg32 and of the range mapping.
TEST(Random, AFixedSeedGivesAFixedSequence) {
    Random a(12345);
    std::array<std::uint32_t, 4> raw{};
    for (auto& r : raw) r = a.NextU32();
    std::array<std::int32_t, 8> ints{};
    for (auto& v : ints) v = a.Int(1, 100);
    std::array<float, 3> floats{};
    for (auto& v : floats) v = a.Float(-2.0f, 2.0f);

    EXPECT_EQ(raw, (std::array<std::uint32_t, 4>{1411482639u, 3165192603u, 3360792183u, 2433038347u}));
    EXPECT_EQ(ints, (std::array<std::int32_t, 8>{15, 88, 57, 59, 26, 71, 34, 85}));
    EXPECT_EQ(floats, (std::array<float, 3>{1.6081199645996094f, -1.027761459350586f, -0.6021697521209717f}));

    Random b(99);
    b.Seed(12345);
    EXPECT_EQ(b.NextU32(), raw[0]) << "Seed restarts the sequence";
}

// Saved states travel in shared links: they are pcg's own (increment, state), as its text form gives them,
// and a generator restored from one draws on exactly where the saved one would have.
TEST(Random, SaveAndRestoreKeepThePlaceInTheSequence) {
    Random a(12345);
    for (int n = 0; n < 5; ++n) a.NextU32();
    const Random::State saved = a.Save();

    pcg32 reference(12345);
    reference.discard(5);
    std::ostringstream text;
    text << reference;
    std::istringstream fields(text.str());
    unsigned long long multiplier = 0, increment = 0, state = 0;
    fields >> multiplier >> increment >> state;
    EXPECT_EQ(saved, (Random::State{increment, state}));

    Random b(1);
    b.Restore(saved);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(b.NextU32(), reference()) << n;

    // An even increment (a damaged link) is made odd, as pcg's own reading does.
    Random c(1), d(1);
    c.Restore({saved.increment & ~std::uint64_t{1}, saved.state});
    d.Restore(saved);
    EXPECT_EQ(c.Save(), d.Save());
    EXPECT_EQ(c.NextU32(), d.NextU32());
}

TEST(Random, TheEngineGeneratorIsOneInstance) {
    EXPECT_EQ(&Random::Engine(), &Random::Engine());
}

} // namespace
} // namespace tp
