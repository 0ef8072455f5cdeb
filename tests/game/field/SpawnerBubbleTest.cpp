#include "game/field/SpawnerBubble.hpp"

#include "tests/game/field/FieldFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace tp;

namespace {

std::map<int, int> Counts(const std::vector<int>& v) {
    std::map<int, int> m;
    for (int x : v) ++m[x];
    return m;
}

// ---- The draws ------------------------------------------------------------

TEST(SpawnerBubbleDraws, GenerateRandomPositionGivesDistinctNumbersBelowMax) {
    struct Case {
        int count, min, max;
    };
    for (Case c : {Case{6, 0, 6}, Case{3, 0, 6}, Case{2, 0, 6}, Case{5, 0, 6}, Case{4, 0, 23}}) {
        SpawnerBubble::SeedRandom(1);
        std::set<int> seen;
        for (int run = 0; run < 400; ++run) {
            auto r = SpawnerBubble::GenerateRandomPosition(c.count, c.min, c.max);
            ASSERT_EQ(int(r.size()), c.count);
            ASSERT_EQ(int(std::set<int>(r.begin(), r.end()).size()), c.count) << "repeated number";
            for (int v : r) {
                ASSERT_GE(v, c.min);
                ASSERT_LT(v, c.max) << "max is exclusive";
                seen.insert(v);
            }
        }
        EXPECT_EQ(int(seen.size()), c.max - c.min) << "every number from min to max - 1 is reachable";
    }
    EXPECT_TRUE(SpawnerBubble::GenerateRandomPosition(0, 0, 6).empty());
    EXPECT_TRUE(SpawnerBubble::GenerateRandomPosition(-1, 0, 6).empty());
}

TEST(SpawnerBubbleDraws, GenerateRandomPositionOrderIsShuffled) {
    // Floyd's set alone would put `top` (5) last far too often; the shuffle spreads every slot.
    SpawnerBubble::SeedRandom(3);
    std::map<int, int> first;
    for (int run = 0; run < 6000; ++run) ++first[SpawnerBubble::GenerateRandomPosition(6, 0, 6).front()];
    for (int v = 0; v < 6; ++v) EXPECT_NEAR(first[v], 1000, 150) << v;
}

TEST(SpawnerBubbleDraws, ShuffleIsAnUnbiasedPermutation) {
    SpawnerBubble::SeedRandom(5);
    std::map<int, int> last, first;
    for (int run = 0; run < 4000; ++run) {
        std::vector<int> v{0, 1, 2, 3};
        SpawnerBubble::Shuffle(v);
        ASSERT_EQ(std::set<int>(v.begin(), v.end()), (std::set<int>{0, 1, 2, 3}));
        ++last[v.back()];
        ++first[v.front()];
    }
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(last[v], 1000, 120) << "a value can stay where it was";
        EXPECT_NEAR(first[v], 1000, 120);
    }
    std::vector<int> none, one{9};
    SpawnerBubble::Shuffle(none);
    SpawnerBubble::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(SpawnerBubbleDraws, SameSeedSameDraws) {
    SpawnerBubble::SeedRandom(11);
    auto a = SpawnerBubble::GenerateRandomPosition(4, 0, 23);
    SpawnerBubble::SeedRandom(11);
    EXPECT_EQ(SpawnerBubble::GenerateRandomPosition(4, 0, 23), a);
}

// ---- The level table --------------------------------------------------------

TEST(SpawnerBubbleLevels, EachLevelHoldsItsComposition) {
    // Value -> count for every level; 7 and 9 hold one more bubble decided by a coin.
    const std::map<int, std::map<int, int>> table = {
        {1, {{1, 3}}},
        {2, {{1, 3}, {2, 3}}},
        {3, {{1, 4}, {2, 5}, {3, 2}, {10, 1}}},
        {4, {{1, 7}, {2, 7}, {3, 4}, {4, 1}, {5, 1}, {10, 2}}},
        {5, {{1, 10}, {2, 8}, {3, 1}, {4, 2}, {5, 1}, {10, 2}}},
        {6, {{1, 9}, {2, 8}, {3, 2}, {5, 2}, {6, 1}, {10, 2}}},
        {7, {{1, 10}, {2, 2}, {3, 5}, {4, 2}, {5, 2}, {10, 2}}},
        {8, {{1, 10}, {2, 7}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {10, 1}}},
        {9, {{1, 8}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 2}, {10, 2}}},
        {10, {{1, 2}, {2, 2}, {3, 1}, {4, 5}, {5, 5}, {6, 4}, {7, 3}, {8, 1}, {10, 1}}},
        {11, {{2, 2}, {3, 4}, {4, 2}, {5, 2}, {6, 5}, {7, 4}, {8, 3}, {10, 2}}},
        {12, {{3, 1}, {4, 1}, {5, 2}, {6, 6}, {7, 5}, {8, 4}, {9, 3}, {10, 2}}},
        {13, {{4, 1}, {5, 2}, {6, 6}, {7, 5}, {8, 5}, {9, 3}, {10, 2}}},
        {14, {{5, 2}, {6, 6}, {7, 5}, {8, 5}, {9, 4}, {10, 2}}},
        {15, {{5, 2}, {6, 6}, {7, 6}, {8, 6}, {9, 4}}},
        {16, {{6, 6}, {7, 6}, {8, 6}, {9, 5}, {10, 1}}},
    };
    SpawnerBubble spawner;
    for (auto& [level, expected] : table) {
        std::set<int> extras;
        for (std::uint64_t seed = 1; seed <= 16; ++seed) {
            SpawnerBubble::SeedRandom(seed);
            SpawnerBubble::generatedBubbleNumber.clear();
            auto counts = Counts(spawner.BubbleNumber(level));
            if (level == 7 || level == 9) {
                EXPECT_EQ(SpawnerBubble::generatedBubbleNumber.size(), 24u) << level;
                // Take the one coin-flip bubble out and compare the rest.
                int a = level == 7 ? 6 : 7, b = a + 1;
                auto in = [](const std::map<int, int>& m, int k) { return m.count(k) ? m.at(k) : 0; };
                int extra = in(counts, b) > in(expected, b) ? b : a;
                EXPECT_EQ(extra, spawner.rand != 0 ? b : a) << "the coin decides the extra bubble";
                extras.insert(extra);
                if (--counts[extra] == 0) counts.erase(extra);
            }
            ASSERT_EQ(counts, expected) << "level " << level;
        }
        if (level == 7 || level == 9) { EXPECT_EQ(extras.size(), 2u) << "both coin outcomes occur"; }
    }
}

TEST(SpawnerBubbleLevels, LevelsAreShuffledExceptTheFirstAndUnknownLevelsAddNothing) {
    SpawnerBubble spawner;
    SpawnerBubble::SeedRandom(2);
    SpawnerBubble::generatedBubbleNumber.clear();
    auto v = spawner.BubbleNumber(5);
    EXPECT_FALSE(std::is_sorted(v.begin(), v.end()));
    SpawnerBubble::generatedBubbleNumber.clear();
    EXPECT_EQ(spawner.BubbleNumber(0).size(), 0u);
    EXPECT_EQ(spawner.BubbleNumber(17).size(), 0u);
    EXPECT_EQ(spawner.BubbleNumber(1), (std::vector<int>{1, 1, 1}));
}

// ---- The rows, in the field -------------------------------------------------

using test::Field;

std::vector<Trace::Fields> Spawned() {
    return Trace::Parsed("bubble_spawned");
}

TEST(SpawnerBubbleRows, FirstRowIsThreeOnesInDistinctRightSlotsAndRaisesNothing) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        Field f(seed);
        auto rows = Spawned();
        ASSERT_EQ(rows.size(), 3u);
        std::set<int> slots;
        const auto& right = f.spawner().rightPos;
        for (auto& b : rows) {
            EXPECT_EQ(b["value"], 1);
            EXPECT_EQ(b["layout"], "right");
            EXPECT_EQ(b["lock"], false);
            int s = b["slot"];
            slots.insert(s);
            EXPECT_NEAR(b["pos"][0].get<double>(), right[s].x, 1e-3);
            EXPECT_NEAR(b["pos"][1].get<double>(), test::kFloorY - 2.5, 1e-3);
        }
        EXPECT_EQ(slots.size(), 3u);
        EXPECT_TRUE(Trace::Parsed("raise").empty());
        EXPECT_EQ(f.spawner().currentLevel, 2);
    }
}

TEST(SpawnerBubbleRows, WallsAndSlotsFollowTheScreenEdge) {
    Field f;
    const SpawnerBubble& s = f.spawner();
    float w = s.cameraHightWeight.x;
    EXPECT_NEAR(w, 42, 1e-3); // the right edge of a 9:16 view: the rink's half-width, 84 / 2
    EXPECT_EQ(f.leftWall->transform().position(), Vec3(-(w - 1), -7.1f, 0));
    EXPECT_EQ(f.rightWall->transform().position(), Vec3(w - 1, -7.1f, 0));
    const float left[] = {-0.825f, -0.525f, -0.225f, 0.075f, 0.375f, 0.675f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(s.leftPos[i].x, left[i] * w, 1e-3);
        EXPECT_NEAR(s.rightPos[i].x, -left[5 - i] * w, 1e-3) << "the layouts mirror each other";
        EXPECT_FLOAT_EQ(s.leftPos[i].y, test::kFloorY - 2.5f);
        EXPECT_FLOAT_EQ(s.rightPos[i].y, test::kFloorY - 2.5f);
    }
}

TEST(SpawnerBubbleRows, FirstRoundLoadsLevelThreeAndRowsAlternate) {
    Field f(9);
    f.Round();
    auto all = Spawned();
    std::vector<Trace::Fields> row(all.begin() + 3, all.end());
    ASSERT_GE(row.size(), 2u);
    ASSERT_LE(row.size(), 5u);
    EXPECT_EQ(f.spawner().currentLevel, 3);
    EXPECT_EQ(SpawnerBubble::generatedBubbleNumber.size() + row.size(), 12u);
    for (auto& b : row) {
        EXPECT_EQ(b["level"], 3);
        EXPECT_EQ(b["layout"], "left") << "the second row of the game uses leftPos";
    }
    // Then rows of 2 to 5 bubbles in distinct slots, switching layout every round.
    std::string layout = "left";
    for (int round = 0; round < 40; ++round) {
        std::size_t before = Spawned().size();
        f.Round();
        auto now = Spawned();
        std::vector<Trace::Fields> r(now.begin() + long(before), now.end());
        ASSERT_GE(r.size(), 2u);
        ASSERT_LE(r.size(), 5u);
        layout = layout == "left" ? "right" : "left";
        std::set<int> slots;
        for (auto& b : r) {
            EXPECT_EQ(b["layout"], layout);
            slots.insert(b["slot"].get<int>());
        }
        EXPECT_EQ(slots.size(), r.size());
    }
}

TEST(SpawnerBubbleRows, EveryBubbleRisesOnceARound) {
    Field f(4);
    for (int round = 0; round < 6; ++round) {
        std::map<ObjectId, float, bool (*)(const ObjectId&, const ObjectId&)> before(
            [](const ObjectId& a, const ObjectId& b) { return a.index < b.index; });
        for (auto* b : f.Bubbles()) before[b->gameObject().Id()] = b->transform().position().y;
        f.Round();
        int fresh = 0;
        for (auto* b : f.Bubbles()) {
            float y = b->transform().position().y;
            auto it = before.find(b->gameObject().Id());
            if (it == before.end()) {
                ++fresh;
                EXPECT_FLOAT_EQ(y, test::kFloorY - 2.5f + 12) << "a new row rises by its own start";
            } else {
                EXPECT_NEAR(y, it->second + 12, 1e-4);
            }
        }
        EXPECT_GE(fresh, 2);
    }
}

TEST(SpawnerBubbleRows, LevelsRunThreeToSixteenThenElevenToSixteenForEver) {
    Field f(21);
    for (int round = 0; round < 260; ++round) {
        f.hub().GeneratBubble();
        f.engine.Step(); // the rises need not finish for the draws
    }
    std::vector<int> loaded;
    for (auto& b : Spawned()) {
        int level = b["level"];
        if (loaded.empty() || loaded.back() != level) loaded.push_back(level);
    }
    std::vector<int> expected{1};
    for (int l = 3; l <= 16; ++l) expected.push_back(l);
    while (expected.size() < loaded.size())
        for (int l = 11; l <= 16 && expected.size() < loaded.size(); ++l) expected.push_back(l);
    EXPECT_EQ(loaded, expected);
    EXPECT_GT(loaded.size(), 30u) << "several passes of 11 to 16";
    EXPECT_LE(f.spawner().currentLevel, 16);
}

TEST(SpawnerBubbleRows, LocksOnlyFromLevelFiveAndNeverOnIce) {
    int locks = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        Field f(seed);
        for (int round = 0; round < 60; ++round) {
            int levelAtStart = f.spawner().currentLevel;
            std::size_t before = Spawned().size();
            f.hub().GeneratBubble();
            f.engine.Step();
            auto now = Spawned();
            for (std::size_t i = before; i < now.size(); ++i) {
                if (!now[i]["lock"].get<bool>()) continue;
                ++locks;
                EXPECT_GE(levelAtStart, 5)
                    << "lock positions are drawn at the start of a round at level 5 or more";
                EXPECT_NE(now[i]["value"], 10);
            }
        }
        for (auto* b : f.Bubbles()) EXPECT_FALSE(b->IsLockBubble() && b->BubbleLife() == 10);
    }
    EXPECT_GT(locks, 10);
}

TEST(SpawnerBubbleRows, IceAtALockPositionIsNotLockedAndUsesThePositionUp) {
    Field f;
    SpawnerBubble& s = f.spawner();
    s.currentLevel = 6;
    // The next value taken sits at position 3 and is ice; position 2 locks the one after it.
    SpawnerBubble::generatedBubbleNumber = {4, 4, 4, 10};
    s.lockBubbleNumbers = {3, 2};
    std::size_t before = Spawned().size();
    f.hub().GeneratBubble();
    auto now = Spawned();
    ASSERT_GE(now.size() - before, 2u);
    EXPECT_EQ(now[before]["value"], 10);
    EXPECT_EQ(now[before]["lock"], false);
    EXPECT_EQ(now[before + 1]["value"], 4);
    EXPECT_EQ(now[before + 1]["lock"], true);
    EXPECT_TRUE(s.lockBubbleNumbers.empty() ||
                std::find(s.lockBubbleNumbers.begin(), s.lockBubbleNumbers.end(), 3) ==
                    s.lockBubbleNumbers.end());
}

TEST(SpawnerBubbleRows, AListThatRunsOutMidRowIsRefilledFromTheNextLevel) {
    Field f(13);
    SpawnerBubble& s = f.spawner();
    s.currentLevel = 3;
    SpawnerBubble::generatedBubbleNumber = {2};
    std::size_t before = Spawned().size();
    f.hub().GeneratBubble();
    auto now = Spawned();
    std::size_t n = now.size() - before;
    EXPECT_EQ(now[before]["value"], 2);
    for (std::size_t i = before + 1; i < now.size(); ++i) EXPECT_EQ(now[i]["level"], 4);
    EXPECT_EQ(s.currentLevel, 4);
    EXPECT_EQ(SpawnerBubble::generatedBubbleNumber.size(), 22 - (n - 1));
}

} // namespace
