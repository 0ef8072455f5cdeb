// The prize draw behind the bonus, on the menu scene.
#include "engine/core/Random.hpp"
#include "engine/platform/FileOps.hpp"
#include "game/flow/GoldenShitHandler.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tp {
namespace {

using test::FirstSceneGame;

SimulatedAdNetwork::Settings Silent() {
    SimulatedAdNetwork::Settings s;
    s.answerLoads = false;
    return s;
}

struct Values {
    int shells, fireBalls, anchors;
    bool x2;
    static Values Of(DataContainer& d) {
        return {d.ShellAmount(), d.FireBallAmount(), d.AnchorAmount(), d.X2Score()};
    }
};

struct Draw {
    FirstSceneGame& g;
    GameObject& panel() { return g.Object("GoldenShit"); }
    GoldenShitHandler& handler() { return g.Get<GoldenShitHandler>("GoldenShit"); }
    void Open() { panel().SetActive(true); }
    std::vector<Button*> buttons() {
        auto& h = handler();
        return {h.leftShit.Get(), h.centerShit.Get(), h.RightShit.Get()};
    }
    int picturesShown() {
        int n = 0;
        for (const char* name : {"shell", "x2Score", "fireBall", "anchor"}) n += g.Object(name).activeSelf();
        return n;
    }
};

TEST(PrizeDrawTest, EveryPressChangesOneValueAndSavesAtOnceExceptTheDoubleScore) {
    FirstSceneGame g(Silent());
    Draw d{g};
    std::map<std::string, int> seen;
    for (int press = 0; press < 60 && seen.size() < 4; ++press) {
        g.data().X2Score(false);
        d.Open();
        Values before = Values::Of(g.data());
        std::string saved = SaveFileStore::Shared().Load("SAVE1", "def");
        g.Press(press % 3 == 0 ? "leftShit" : press % 3 == 1 ? "centerShit" : "RightShit");
        Values after = Values::Of(g.data());
        int changed = (after.shells != before.shells) + (after.fireBalls != before.fireBalls) +
                      (after.anchors != before.anchors) + (after.x2 != before.x2);
        ASSERT_EQ(changed, 1) << "press " << press;
        std::string now = SaveFileStore::Shared().Load("SAVE1", "def");
        if (after.x2) {
            EXPECT_EQ(now, saved) << "the double score is never saved";
            ++seen["x2"];
        } else {
            EXPECT_NE(now, saved) << "saved before the picture shows";
            EXPECT_EQ(d.picturesShown(), 0);
            if (after.shells != before.shells) {
                int won = after.shells - before.shells;
                EXPECT_TRUE(won == 50 || won == 75 || won == 100 || won == 200 || won == 300) << won;
                ++seen["shells"];
            }
            EXPECT_LE(after.fireBalls - before.fireBalls, 1);
            EXPECT_LE(after.anchors - before.anchors, 1);
            if (after.fireBalls != before.fireBalls) ++seen["fireBall"];
            if (after.anchors != before.anchors) ++seen["anchor"];
        }
        g.Run(1.9);
        ASSERT_FALSE(d.panel().activeSelf());
    }
    EXPECT_EQ(seen.size(), 4u) << "every kind of prize within 60 draws";
}

TEST(PrizeDrawTest, TheButtonsAreLockedForTheDrawAndTheNextOpeningIsFresh) {
    FirstSceneGame g(Silent());
    Draw d{g};
    d.Open();
    g.Press("leftShit");
    Values once = Values::Of(g.data());
    for (Button* b : d.buttons()) EXPECT_FALSE(b->interactable);
    g.Press("centerShit");
    d.handler().leftShit->Press(); // even a press the interface lets through changes nothing
    EXPECT_EQ(Values::Of(g.data()).shells, once.shells);
    EXPECT_EQ(Values::Of(g.data()).fireBalls, once.fireBalls);
    EXPECT_EQ(Values::Of(g.data()).anchors, once.anchors);

    g.Run(0.3); // the picture is out 0.25 s after the press, at the pressed button, and rising
    ASSERT_EQ(d.picturesShown(), 1);
    GameObject* shown = nullptr;
    for (const char* name : {"shell", "x2Score", "fireBall", "anchor"})
        if (g.Object(name).activeSelf()) shown = &g.Object(name);
    float y0 = shown->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_NEAR(shown->GetComponent<RectTransform>()->anchoredPosition.x,
                g.Object("leftShit").GetComponent<RectTransform>()->anchoredPosition.x, 0.01);
    g.Run(0.5);
    EXPECT_GT(shown->GetComponent<RectTransform>()->anchoredPosition.y,
              y0 + 20); // 2 px a step, a step every other frame

    g.Run(0.95); // 1.77 s after the press
    EXPECT_TRUE(d.panel().activeSelf());
    g.Run(0.1);
    EXPECT_FALSE(d.panel().activeSelf());

    d.Open();
    for (Button* b : d.buttons()) EXPECT_TRUE(b->interactable);
    EXPECT_EQ(d.picturesShown(), 0);
}

TEST(PrizeDrawTest, ADoubleScoreWonWhileOneIsOnLeavesItOn) {
    FirstSceneGame g(Silent());
    Draw d{g};
    Random::Engine().Seed(1);
    for (int i = 0; i < 40; ++i) {
        g.data().X2Score(true);
        d.Open();
        g.Press("leftShit");
        EXPECT_TRUE(g.data().X2Score());
        g.Run(1.9);
    }
}

// Saves that go nowhere: the draw is run many times, and what it saves is tested above.
class NoDisk : public FileOps {
  public:
    bool MakeFolder(const std::string&, std::string&) override { return true; }
    int CreateExclusive(const std::string&, std::string&) override { return 1; }
    bool Write(int, std::string_view, std::string&) override { return true; }
    bool Sync(int, std::string&) override { return true; }
    bool Close(int, std::string&) override { return true; }
    bool Rename(const std::string&, const std::string&, std::string&) override { return true; }
    bool SyncFolder(const std::string&, std::string&) override { return true; }
};

TEST(PrizeDrawTest, ManyDrawsFollowTheTableOfChances) {
    FirstSceneGame g(Silent());
    NoDisk ops;
    SaveFileStore::Shared().SetFileOps(&ops);
    Draw d{g};
    d.Open();
    GoldenShitHandler& h = d.handler();
    GameObject& at = g.Object("centerShit");
    Random::Engine().Seed(2024);
    constexpr int kDraws = 100000;
    std::map<std::string, int> count;
    for (int i = 0; i < kDraws; ++i) {
        g.data().X2Score(false);
        Values before = Values::Of(g.data());
        h.GetReward(at);
        h.StopAllCoroutines();
        Values after = Values::Of(g.data());
        if (after.shells != before.shells) ++count["shells " + std::to_string(after.shells - before.shells)];
        if (after.x2) ++count["x2"];
        if (after.fireBalls != before.fireBalls) ++count["fireBall"];
        if (after.anchors != before.anchors) ++count["anchor"];
        if (i % 1000 == 0) g.Step(); // lets the engine drop the stopped routines
    }
    SaveFileStore::Shared().SetFileOps(nullptr);
    // Each share within 5 standard deviations of its chance: a correct draw passes every time, a shifted
    // range edge (one point in a hundred) does not.
    auto expectShare = [&](const std::string& key, double p) {
        double sd = std::sqrt(p * (1 - p) / kDraws);
        EXPECT_NEAR(double(count[key]) / kDraws, p, 5 * sd) << key;
    };
    for (int amount : {50, 75, 100, 200, 300}) expectShare("shells " + std::to_string(amount), 0.12);
    expectShare("x2", 0.30);
    expectShare("fireBall", 0.2 / 3);
    expectShare("anchor", 0.1 / 3);
    int shells = 0;
    for (auto& [k, n] : count) shells += k.starts_with("shells") ? n : 0;
    EXPECT_NEAR(double(shells) / kDraws, 0.60, 5 * std::sqrt(0.6 * 0.4 / kDraws));
    EXPECT_EQ(count.size(), 8u);
}

} // namespace
} // namespace tp
