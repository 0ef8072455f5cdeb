#include "game/field/SpawnerBubble.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/field/RowGeometry.hpp"

#include <algorithm>
#include <chrono>

namespace tp {
namespace {

// The millisecond tick count (time since boot on Linux, where steady_clock is CLOCK_MONOTONIC).
std::uint64_t TickCountMs() {
    using namespace std::chrono;
    return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Values 1 to 9 and ice (10) per level; levels 7 and 9 add one coin-flip bubble on top.
constexpr int kComposition[17][10] = {
    {},
    {3, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 1
    {3, 3, 0, 0, 0, 0, 0, 0, 0, 0},  // 2
    {4, 5, 2, 0, 0, 0, 0, 0, 0, 1},  // 3
    {7, 7, 4, 1, 1, 0, 0, 0, 0, 2},  // 4
    {10, 8, 1, 2, 1, 0, 0, 0, 0, 2}, // 5
    {9, 8, 2, 0, 2, 1, 0, 0, 0, 2},  // 6
    {10, 2, 5, 2, 2, 0, 0, 0, 0, 2}, // 7, + one 6 or 7
    {10, 7, 2, 2, 1, 1, 0, 0, 0, 1}, // 8
    {8, 2, 3, 3, 3, 2, 0, 0, 0, 2},  // 9, + one 7 or 8
    {2, 2, 1, 5, 5, 4, 3, 1, 0, 1},  // 10
    {0, 2, 4, 2, 2, 5, 4, 3, 0, 2},  // 11
    {0, 0, 1, 1, 2, 6, 5, 4, 3, 2},  // 12
    {0, 0, 0, 1, 2, 6, 5, 5, 3, 2},  // 13
    {0, 0, 0, 0, 2, 6, 5, 5, 4, 2},  // 14
    {0, 0, 0, 0, 2, 6, 6, 6, 4, 0},  // 15
    {0, 0, 0, 0, 0, 6, 6, 6, 5, 1},  // 16
};

constexpr float kLeftK[6] = {-3.3f, -2.1f, -0.9f, 0.3f, 1.5f, 2.7f};
constexpr float kRightK[6] = {-2.7f, -1.5f, -0.3f, 0.9f, 2.1f, 3.3f};

} // namespace

Random SpawnerBubble::random(TickCountMs());
std::vector<int> SpawnerBubble::generatedBubbleNumber;

void SpawnerBubble::SeedRandom(std::uint64_t seed) {
    random.Seed(seed);
}

void SpawnerBubble::Start() {
    currentLevel = 1;
    listLevel_ = 1;
    generatedBubbleNumber.clear();
    lockBubbleNumbers.clear();
    if (GameEvents* hub = GameEvents::current.Get())
        hub->onGeneratBubble += GameEvents::Handler(this, &SpawnerBubble::Current_onGeneratBubble);
    SetWallPositions();
    GetSpawnAreaPositions();
    FirstRound();
}

void SpawnerBubble::SetWallPositions() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // The view's top-right corner: the camera is fitted inside the safe area, whose edge the walls keep.
    cameraHightWeight = cam->ViewportToWorldPoint({1, 1, cam->transform().position().z});
    float w = cameraHightWeight.x;
    if (GameObject* l = _leftWall.MustGet()) l->transform().SetPositionAndRotation({-(w - 1), -7.1f, 0}, {});
    if (GameObject* r = _rightWall.MustGet()) r->transform().SetPositionAndRotation({w - 1, -7.1f, 0}, {});
}

void SpawnerBubble::GetSpawnAreaPositions() {
    float y = (_bottomWall ? _bottomWall->transform().position().y : 0) - rows::kSpawnBelowFloor;
    float w = cameraHightWeight.x;
    for (int i = 0; i < 6; ++i) {
        leftPos[i] = {w * 0.5f * 0.5f * kLeftK[i], y, 0};
        rightPos[i] = {w * 0.5f * 0.5f * kRightK[i], y, 0};
    }
}

std::vector<int> SpawnerBubble::GenerateRandomPosition(int count, int min, int max) {
    std::vector<int> s; // a set that keeps insertion order; at most six or so entries
    for (int top = max - count; top < max; ++top) {
        int v = random.Int(min, top);
        s.push_back(std::find(s.begin(), s.end(), v) != s.end() ? top : v);
    }
    std::vector<int> r = s;
    for (int i = int(r.size()) - 1; i >= 1; --i) std::swap(r[random.Int(0, i)], r[i]);
    return r;
}

void SpawnerBubble::Shuffle(std::vector<int>& list) {
    for (int n = int(list.size()); n >= 2; --n) std::swap(list[random.Int(0, n - 1)], list[n - 1]);
}

void SpawnerBubble::Append(int value, int amount) {
    generatedBubbleNumber.insert(generatedBubbleNumber.end(), std::size_t(std::max(amount, 0)), value);
}

std::vector<int>& SpawnerBubble::BubbleNumber(int level) {
    if (level < 1 || level > 16) return generatedBubbleNumber;
    const int* c = kComposition[level];
    Bubble1(c[0]);
    Bubble2(c[1]);
    Bubble3(c[2]);
    Bubble4(c[3]);
    Bubble5(c[4]);
    if (level == 7) {
        rand = random.Int(0, 1);
        if (rand != 0)
            Bubble7(1);
        else
            Bubble6(1);
    }
    Bubble6(c[5]);
    if (level == 9) {
        rand = random.Int(0, 1);
        if (rand != 0)
            Bubble8(1);
        else
            Bubble7(1);
    }
    Bubble7(c[6]);
    Bubble8(c[7]);
    Bubble9(c[8]);
    Ice(c[9]);
    if (level >= 2) Shuffle(generatedBubbleNumber);
    return generatedBubbleNumber;
}

GameObject* SpawnerBubble::Place(const std::array<Vec3, 6>& layout, int slot) {
    const Template* tpl = Resources::Load(kBubbleTemplate);
    if (!tpl) return nullptr;
    GameObject& b = Instantiate(tpl, layout[std::size_t(slot)], {});
    bubble = &b;
    return &b;
}

void SpawnerBubble::FirstRound() {
    std::vector<int> slots = GenerateRandomPosition(3, 0, 6);
    for (int s : slots) {
        const auto& layout = leftOrRight ? leftPos : rightPos;
        GameObject* b = Place(layout, s);
        if (!b) continue;
        if (auto* h = b->GetComponent<NormalBubbleHandler>()) h->BubbleLife(1);
        TraceSpawn(*b, leftOrRight, s, 1, false);
    }
    leftOrRight = !leftOrRight;
    currentLevel = currentLevel + 1;
}

void SpawnerBubble::Refill() {
    if (!generatedBubbleNumber.empty()) return;
    currentLevel = currentLevel + 1;
    BubbleNumber(currentLevel);
    listLevel_ = currentLevel;
}

// "level" is the level the value was drawn from: after level 16 currentLevel already reads 10.
void SpawnerBubble::TraceSpawn(GameObject& b, bool left, int slot, int value, bool locked) const {
    Trace::Event("bubble_spawned", {{"level", listLevel_},
                                    {"layout", left ? "left" : "right"},
                                    {"slot", slot},
                                    {"pos", Trace::Xy(b.transform().position())},
                                    {"value", value},
                                    {"lock", locked}});
}

void SpawnerBubble::Current_onGeneratBubble() {
    if (currentLevel >= 5 && lockBubbleNumbers.empty()) lockBubbleNumbers = GenerateRandomPosition(4, 0, 23);
    Refill();
    int n = random.Int(2, 5);
    std::vector<int> slots = GenerateRandomPosition(n, 0, 6);
    const bool left = leftOrRight;
    const auto& layout = left ? leftPos : rightPos;
    for (int s : slots) {
        Refill();
        GameObject* b = Place(layout, s);
        int v = generatedBubbleNumber.back();
        auto* h = b ? b->GetComponent<NormalBubbleHandler>() : nullptr;
        if (h) h->BubbleLife(v);
        bool locked = false;
        if (currentLevel >= 5) {
            int at = int(generatedBubbleNumber.size()) - 1;
            auto it = std::find(lockBubbleNumbers.begin(), lockBubbleNumbers.end(), at);
            if (it != lockBubbleNumbers.end()) {
                if (v != 10) {
                    locked = true;
                    if (h) h->IsLockBubble(true);
                }
                lockBubbleNumbers.erase(it);
            }
        }
        generatedBubbleNumber.pop_back();
        if (b) TraceSpawn(*b, left, s, v, locked);
    }
    leftOrRight = !leftOrRight;
    if (currentLevel >= 16) currentLevel = 10;
    if (GameEvents* hub = GameEvents::current.Get()) hub->SpawnEnded();
}

} // namespace tp
