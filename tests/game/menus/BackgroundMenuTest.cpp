// The gallery through the real menu scene: buying, selecting, the notice, the look on the next visit.
#include "game/menus/BackgroundMenu.hpp"
#include "engine/anim/Animator.hpp"
#include "tests/game/menus/MenuGame.hpp"

#include <vector>

namespace tp::test {
namespace {

std::string Entry(int n) {
    return "Canvas/GalleryScreen/Panel/Grid/Background" + std::to_string(n);
}

bool Unlocked(MenuGame& g, int n) {
    GameObject& e = g.Object(Entry(n));
    const Image& img = *e.GetComponent<Image>();
    return !e.GetChild(1)->activeSelf() && !e.GetChild(2)->activeSelf() && img.color.r >= 1 &&
           img.color.a == 1 && img.sprite == Sprite::Find("background_" + std::to_string(n));
}
bool Locked(MenuGame& g, int n) {
    GameObject& e = g.Object(Entry(n));
    return e.GetChild(1)->activeSelf() && e.GetChild(2)->activeSelf() && e.GetComponent<Image>()->color.r < 1;
}
bool NoticePlays(MenuGame& g) {
    return g.Get<Animator>("Canvas/GalleryScreen/Panel/NotEnoughPearls").currentState() == "Show";
}
std::vector<int> Marks(MenuGame& g) {
    std::vector<int> shown;
    for (int n = 1; n <= 12; ++n)
        if (g.Object(Entry(n)).GetChild(3)->activeInHierarchy()) shown.push_back(n);
    return shown;
}

TEST(BackgroundMenuTest, ANewPlayerHasOnlyTheFirstEntryAndSelectsIt) {
    MenuGame g;
    g.Open("GalleryButton");
    EXPECT_TRUE(Unlocked(g, 1));
    for (int n = 2; n <= 12; ++n) EXPECT_TRUE(Locked(g, n)) << n;
    EXPECT_EQ(Marks(g), std::vector<int>{1});

    g.Press(Entry(1));
    EXPECT_EQ(g.data().selectedBackground, 1);
    EXPECT_EQ(Marks(g), std::vector<int>{1}) << "the same mark hidden and shown again";
    EXPECT_FALSE(NoticePlays(g));

    g.Press(Entry(7));
    EXPECT_TRUE(NoticePlays(g));
    EXPECT_EQ(MenuGame::Saves("SAVE1"), 0);
}

TEST(BackgroundMenuTest, BuyingWithExactlyThePriceUnlocksButDoesNotSelect) {
    MenuGame g([](DataContainer& d) { d.PearlAmount(1); });
    g.Open("GalleryButton");
    int saves = MenuGame::Saves("SAVE1");
    g.Press(Entry(2));
    EXPECT_EQ(g.data().PearlAmount(), 0);
    EXPECT_EQ(g.data().BackgroundUnlocked(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(MenuGame::Saves("SAVE1"), saves + 1);
    EXPECT_NE(g.File("SAVE1").find(R"(\"pearlAmount\":0,\"backgroundUnlocked\":[1,2])"), std::string::npos);
    EXPECT_EQ(g.data().selectedBackground, 1);
    EXPECT_EQ(Marks(g), std::vector<int>{1});
    EXPECT_FALSE(NoticePlays(g));

    // The unlock plays, then the entry looks as one found unlocked.
    EXPECT_EQ(g.Get<Animator>(Entry(2) + "/Cover").currentState(), "Unlock");
    g.engine->RunFor(0.8);
    EXPECT_TRUE(Unlocked(g, 2));

    g.Press(Entry(2));
    EXPECT_EQ(g.data().selectedBackground, 2);
    EXPECT_EQ(Marks(g), std::vector<int>{2});
    EXPECT_EQ(g.data().PearlAmount(), 0);
    EXPECT_EQ(MenuGame::Saves("SAVE1"), saves + 1) << "selecting writes nothing";
}

TEST(BackgroundMenuTest, TooFewPearlsPlaysTheNoticeAndChangesNothing) {
    MenuGame g([](DataContainer& d) { d.PearlAmount(5); });
    g.Open("GalleryButton");
    int saves = MenuGame::Saves("SAVE1");
    g.Press(Entry(10));
    EXPECT_TRUE(NoticePlays(g));
    EXPECT_EQ(g.data().PearlAmount(), 5);
    EXPECT_EQ(g.data().BackgroundUnlocked(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(MenuGame::Saves("SAVE1"), saves);
    EXPECT_TRUE(Locked(g, 10));
}

TEST(BackgroundMenuTest, EightPearlsBuyTwoOfTheThreeAtThree) {
    MenuGame g([](DataContainer& d) { d.PearlAmount(8); });
    g.Open("GalleryButton");
    g.Press(Entry(4));
    g.Press(Entry(5));
    EXPECT_FALSE(NoticePlays(g));
    g.Press(Entry(6));
    EXPECT_TRUE(NoticePlays(g));
    EXPECT_EQ(g.data().PearlAmount(), 2);
    EXPECT_EQ(g.data().BackgroundUnlocked(), (std::vector<std::int32_t>{1, 4, 5}));
}

TEST(BackgroundMenuTest, EntriesBoughtInAnyOrderShowUnlockedOnTheNextVisit) {
    MenuGame g([](DataContainer& d) { d.PearlAmount(41); });
    g.Open("GalleryButton");
    for (int n : {12, 3, 9, 2}) g.Press(Entry(n));
    g.Back("GalleryScreen"); // closed before the unlocks have played
    g.Open("GalleryButton");
    for (int n : {1, 2, 3, 9, 12}) EXPECT_TRUE(Unlocked(g, n)) << n;
    for (int n : {4, 5, 6, 7, 8, 10, 11}) EXPECT_TRUE(Locked(g, n)) << n;
    EXPECT_EQ(g.data().PearlAmount(), 41 - 6 - 1 - 4 - 1);

    // And in a new run of the menu scene, read from the file.
    g.engine->LoadSceneNow(kMenuSceneIndex);
    g.engine->Step();
    g.Open("GalleryButton");
    for (int n : {1, 2, 3, 9, 12}) EXPECT_TRUE(Unlocked(g, n)) << n;
}

TEST(BackgroundMenuTest, DuplicateAndDamagedListsAreShownWithoutHarm) {
    struct Case {
        const char* list;
        std::vector<int> unlocked;
    };
    for (const Case& c :
         {Case{"[1,1,1]", {1}}, Case{"[1,0,13,-5,2147483647,-2147483648,4]", {1, 4}}, Case{"[]", {1}}}) {
        std::string record =
            std::string(R"({"fireBallLVL":1,"fireBallStar":0,"fireBallAmount":0,"anchorAmount":0,)") +
            R"("shellAmount":0,"pearlAmount":3,"backgroundUnlocked":)" + c.list + "}";
        MenuGame g({}, [&](const TempFolder&) { SaveFileStore::Shared().Save("SAVE1", record); });
        g.Open("GalleryButton");
        for (int n = 1; n <= 12; ++n) {
            bool open = std::find(c.unlocked.begin(), c.unlocked.end(), n) != c.unlocked.end();
            EXPECT_EQ(Unlocked(g, n), open) << c.list << " entry " << n;
        }
        // Entry 1 is free in the scene whatever the list says; a press on one the list lacks buys it.
        g.Press(Entry(2));
        EXPECT_EQ(g.data().PearlAmount(), 2) << c.list;
    }
}

} // namespace
} // namespace tp::test
