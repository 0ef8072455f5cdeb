// SpawnerBubble: fills the play field from below, one row per round.
//
// At the start of the play scene it puts the side walls at the screen edges,
// lays out two staggered sets of six spawn slots 2.5 units below the floor and
// places a first row of three 1s. Each onGeneratBubble it places a row of 2 to
// 5 bubbles drawn from the current level's multiset of values (consumed from
// the end of the level list, refilled with the next level when empty), marks
// a few of them as lock bubbles, and raises onSpawnEnded so that every bubble
// already in the field rises one row.
//
// All draws come from the spawner's own generator, shared by every spawner of
// the run: seeded from the millisecond tick count, or by SeedRandom (--seed).
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace tp {

class SpawnerBubble : public Behaviour {
  public:
    /// Resource path of the bubble template.
    static constexpr const char* kBubbleTemplate = "Prefab/normalBubble";

    static Random random;           ///< every draw of the spawner; lives as long as the program
    std::array<Vec3, 6> rightPos{}; ///< right-staggered slots, left to right, world units
    std::array<Vec3, 6> leftPos{};  ///< left-staggered slots, left to right, world units
    static std::vector<int>
        generatedBubbleNumber;          ///< values of the current level not spawned yet; taken from the end
    std::vector<int> lockBubbleNumbers; ///< positions in the level list whose bubbles get a lock
    int currentLevel = 0;
    bool leftOrRight = false;                           ///< layout of the next row: true = leftPos
    int rand = 0;                                       ///< latest coin flip of levels 7 and 9
    Ref<GameObject> bubble;                             ///< the bubble placed last
    Ref<GameObject> _leftWall, _rightWall, _bottomWall; // set with the scene
    Vec3 cameraHightWeight;                             ///< world point of the screen's top-right corner

    /// Reseeds the shared generator (the program's --seed, tests).
    static void SeedRandom(std::uint64_t seed);

    void Start() override;

    void SetWallPositions();
    void GetSpawnAreaPositions();
    /// `count` distinct numbers from min to max - 1, in random order (Floyd, then Fisher-Yates).
    static std::vector<int> GenerateRandomPosition(int count, int min, int max);
    /// Fisher-Yates from the end, in place.
    static void Shuffle(std::vector<int>& list);
    /// Appends level `level`'s values to the level list and shuffles it; returns the level list.
    std::vector<int>& BubbleNumber(int level);
    void Bubble1(int amount) { Append(1, amount); }
    void Bubble2(int amount) { Append(2, amount); }
    void Bubble3(int amount) { Append(3, amount); }
    void Bubble4(int amount) { Append(4, amount); }
    void Bubble5(int amount) { Append(5, amount); }
    void Bubble6(int amount) { Append(6, amount); }
    void Bubble7(int amount) { Append(7, amount); }
    void Bubble8(int amount) { Append(8, amount); }
    void Bubble9(int amount) { Append(9, amount); }
    void Ice(int amount) { Append(10, amount); }
    void FirstRound();
    void Current_onGeneratBubble();

  private:
    static void Append(int value, int amount);
    void Refill();
    GameObject* Place(const std::array<Vec3, 6>& layout, int slot);
    void TraceSpawn(GameObject& b, bool left, int slot, int value, bool locked) const;
    int listLevel_ = 1; ///< the level whose values the level list holds (for the trace)
};

} // namespace tp
