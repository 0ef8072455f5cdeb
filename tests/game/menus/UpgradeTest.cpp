// The upgrade screen through the real menu scene: the star row's timing, the level-up, the purchases.
#include "game/menus/Upgrade.hpp"
#include "engine/anim/Animator.hpp"
#include "tests/game/menus/MenuGame.hpp"

namespace tp::test {
namespace {

const std::string kScreen = "Canvas/UpgradeScreen";
const std::string kPanel = kScreen + "/Panel";

std::string Star(int i) {
    return kPanel + "/StarRow/Star" + std::to_string(i + 1);
}
int LitStars(MenuGame& g) {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += g.Get<Animator>(Star(i)).currentState() == "Glow";
    return n;
}
Button& BuyStar(MenuGame& g) {
    return g.Get<Button>(kPanel + "/StarRow/BuyStarButton");
}
Upgrade& Screen(MenuGame& g) {
    return g.Get<Upgrade>(kScreen);
}
const AnimatorController* Look(MenuGame& g) {
    return g.Get<Animator>(kPanel + "/FireBallPreview").runtimeAnimatorController.get();
}
std::string Notice(MenuGame& g, const char* name) {
    return g.Get<Animator>(kPanel + "/" + name).currentState();
}

TEST(UpgradeTest, ANewPlayerSeesNoStarsTheFirstPriceAndCanBuyAtOnce) {
    MenuGame g;
    g.Open("UpgradeButton");
    EXPECT_EQ(LitStars(g), 0);
    EXPECT_TRUE(BuyStar(g).interactable);
    EXPECT_EQ(g.Get<Image>(kPanel + "/StarRow/BuyStarButton/Price").sprite, Sprite::Find("price_1"));
    EXPECT_EQ(Look(g), Screen(g).LVL1.get());
    EXPECT_EQ(g.Get<Animator>(kPanel + "/Items/FireBallItem/Picture").runtimeAnimatorController,
              Screen(g).LVL1);
}

TEST(UpgradeTest, OwnedStarsLightUpAFifthOfASecondApartThenTheButtonWakes) {
    MenuGame g([](DataContainer& d) { d.FireBallStar(3); });
    g.Open("UpgradeButton"); // the screen opened on the frame the finger lifted
    EXPECT_EQ(LitStars(g), 1);
    EXPECT_FALSE(BuyStar(g).interactable);
    g.engine->RunFor(0.4);
    EXPECT_EQ(LitStars(g), 2);
    g.engine->RunFor(0.4);
    EXPECT_EQ(LitStars(g), 3);
    g.engine->RunFor(0.35);
    EXPECT_FALSE(BuyStar(g).interactable) << "1.15 s after opening";
    g.engine->RunFor(0.1);
    EXPECT_TRUE(BuyStar(g).interactable) << "1.25 s after opening";
    EXPECT_EQ(g.Get<Image>(kPanel + "/StarRow/BuyStarButton/Price").sprite, Sprite::Find("price_4"));

    // Closing makes the button unpressable and the row lights up afresh on the next opening.
    g.Back("UpgradeScreen");
    EXPECT_FALSE(BuyStar(g).interactable);
    g.Open("UpgradeButton");
    EXPECT_EQ(LitStars(g), 1);
}

TEST(UpgradeTest, TheFifthStarRaisesTheLevelAfterAFifthOfASecondAndSavesItAfterThree) {
    MenuGame g([](DataContainer& d) {
        d.PearlAmount(5);
        d.FireBallStar(4);
    });
    g.Open("UpgradeButton");
    g.engine->RunFor(1.7);
    ASSERT_TRUE(BuyStar(g).interactable);
    g.Press(kPanel + "/StarRow/BuyStarButton"); // bought as the finger lifts, one frame before this returns
    EXPECT_EQ(g.data().PearlAmount(), 0);
    EXPECT_EQ(g.data().FireBallStar(), 0);
    EXPECT_EQ(g.data().FireBallLVL(), 1);
    EXPECT_NE(g.File("SAVE1").find(R"(\"fireBallLVL\":1,\"fireBallStar\":0)"), std::string::npos);
    EXPECT_FALSE(g.Shown(kScreen + "/LevelUpPanel"));

    g.engine->RunFor(0.4);
    EXPECT_TRUE(g.Shown(kScreen + "/LevelUpPanel"));
    EXPECT_EQ(g.data().FireBallLVL(), 2);
    EXPECT_EQ(LitStars(g), 0) << "the row is dimmed";
    EXPECT_EQ(g.Get<Animator>(kScreen + "/LevelUpPanel/Box/FireBallUpgradeAnimation").currentState(), "LVL2");
    EXPECT_TRUE(g.Get<AudioSource>(kScreen + "/LevelUpPanel/Box/FireBallUpgradeAnimation").isPlaying());
    EXPECT_EQ(g.Get<Image>(kPanel + "/StarRow/BuyStarButton/Price").sprite, Sprite::Find("price_1"));

    g.engine->RunFor(2.9);
    EXPECT_NE(g.File("SAVE1").find(R"(\"fireBallLVL\":1)"), std::string::npos) << "3.3 s: not yet";
    g.engine->RunFor(0.2);
    EXPECT_NE(g.File("SAVE1").find(R"(\"fireBallLVL\":2)"), std::string::npos) << "3.5 s";
    EXPECT_EQ(Look(g), Screen(g).LVL2.get());
    g.engine->RunFor(0.5);
    EXPECT_FALSE(g.Shown(kScreen + "/LevelUpPanel")) << "the show closes its panel";
}

TEST(UpgradeTest, ALevelUpCutShortByClosingTheScreenIsFinishedNotLost) {
    for (double closeAfter : {0.0, 1.0}) {
        MenuGame g([](DataContainer& d) {
            d.PearlAmount(5);
            d.FireBallStar(4);
        });
        g.Open("UpgradeButton");
        g.engine->RunFor(1.7);
        g.Press(kPanel + "/StarRow/BuyStarButton");
        g.engine->RunFor(closeAfter);
        if (closeAfter == 0)
            g.Back("UpgradeScreen"); // the back button is still free in the first 0.4 s
        else
            g.Object(kScreen).SetActive(false); // a scene change, say, in the middle of the show
        EXPECT_EQ(g.data().FireBallLVL(), 2) << closeAfter;
        EXPECT_NE(g.File("SAVE1").find(R"(\"fireBallLVL\":2,\"fireBallStar\":0)"), std::string::npos)
            << closeAfter;
        g.engine->RunFor(4);
        g.data().Load1();
        EXPECT_EQ(g.data().FireBallLVL(), 2) << closeAfter << ": what a reopening reads";
        EXPECT_EQ(g.data().PearlAmount(), 0);
        g.Object(kScreen).SetActive(true);
        g.engine->Step();
        EXPECT_FALSE(g.Shown(kScreen + "/LevelUpPanel")) << closeAfter;
        EXPECT_EQ(LitStars(g), 0) << closeAfter;
        EXPECT_EQ(Look(g), Screen(g).LVL2.get()) << closeAfter;
    }
}

TEST(UpgradeTest, FourPearlsDoNotBuyTheFifthStar) {
    MenuGame g([](DataContainer& d) {
        d.PearlAmount(4);
        d.FireBallStar(4);
    });
    g.Open("UpgradeButton");
    g.engine->RunFor(1.7);
    int saves = MenuGame::Saves("SAVE1");
    g.Press(kPanel + "/StarRow/BuyStarButton");
    EXPECT_EQ(Notice(g, "NotEnoughPearls"), "Show");
    EXPECT_EQ(g.data().PearlAmount(), 4);
    EXPECT_EQ(g.data().FireBallStar(), 4);
    EXPECT_EQ(MenuGame::Saves("SAVE1"), saves + 1) << "written again, unchanged";
    g.engine->RunFor(1);
    EXPECT_FALSE(g.Shown(kScreen + "/LevelUpPanel"));
}

TEST(UpgradeTest, LevelThreeHidesTheRowAndKeepsTheButtonUnpressable) {
    MenuGame g([](DataContainer& d) {
        d.FireBallLVL(2);
        d.FireBallStar(4);
        d.PearlAmount(5);
    });
    g.Open("UpgradeButton");
    g.engine->RunFor(1.7);
    g.Press(kPanel + "/StarRow/BuyStarButton");
    g.engine->RunFor(4); // the level-up show has closed its panel
    EXPECT_EQ(g.data().FireBallLVL(), 3);
    EXPECT_FALSE(g.Shown(kPanel + "/StarRow"));
    EXPECT_FALSE(g.Shown(kPanel + "/StarHint"));
    EXPECT_TRUE(g.Shown(kPanel + "/MaxLevel"));
    EXPECT_FALSE(BuyStar(g).interactable);
    EXPECT_EQ(Look(g), Screen(g).LVL3.get());
    g.Back("UpgradeScreen");
    g.Open("UpgradeButton");
    g.engine->RunFor(2);
    EXPECT_FALSE(BuyStar(g).interactable);
    EXPECT_TRUE(g.Shown(kPanel + "/MaxLevel"));
}

TEST(UpgradeTest, SoundOffSilencesTheStarsAndTheLevelUp) {
    MenuGame g([](DataContainer& d) {
        d.Sound(false);
        d.PearlAmount(20);
        d.FireBallStar(3);
    });
    g.Open("UpgradeButton");
    g.engine->RunFor(1.3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(g.Get<AudioSource>(Star(i)).isPlaying()) << i;
    g.Press(kPanel + "/StarRow/BuyStarButton");
    g.engine->RunFor(0.4);
    g.Press(kPanel + "/StarRow/BuyStarButton");
    EXPECT_FALSE(g.Get<AudioSource>(Star(3)).isPlaying());
    EXPECT_FALSE(g.Get<AudioSource>(Star(4)).isPlaying());
    g.engine->RunFor(0.5);
    EXPECT_TRUE(g.Shown(kScreen + "/LevelUpPanel"));
    EXPECT_FALSE(g.Get<AudioSource>(kScreen + "/LevelUpPanel/Box/FireBallUpgradeAnimation").isPlaying());
}

TEST(UpgradeTest, AFireballOrAnAnchorCostsOnePearl) {
    for (const char* item : {"FireBallItem", "AnchorItem"}) {
        bool fireball = std::string(item) == "FireBallItem";
        MenuGame g([](DataContainer& d) { d.PearlAmount(1); });
        g.Open("UpgradeButton");
        int saves = MenuGame::Saves("SAVE1");
        g.Press(kPanel + "/Items/" + item + "/BuyButton");
        EXPECT_EQ(g.data().PearlAmount(), 0) << item;
        EXPECT_EQ(g.data().FireBallAmount(), fireball ? 1 : 0) << item;
        EXPECT_EQ(g.data().AnchorAmount(), fireball ? 0 : 1) << item;
        EXPECT_EQ(MenuGame::Saves("SAVE1"), saves + 1) << item;
        EXPECT_EQ(Notice(g, "DoneText"), "Show") << item;

        g.engine->RunFor(2);
        g.Press(kPanel + "/Items/" + item + "/BuyButton");
        EXPECT_EQ(Notice(g, "NotEnoughPearls"), "Show") << item;
        EXPECT_EQ(g.data().FireBallAmount() + g.data().AnchorAmount(), 1) << item;
        EXPECT_EQ(MenuGame::Saves("SAVE1"), saves + 1) << item << ": nothing saved without a purchase";
    }
}

// What of a notice is drawn: its pill and its words fade together.
float Drawn(MenuGame& g, const char* name) {
    std::string path = kPanel + "/" + name;
    return std::max(g.Get<Image>(path).color.a, g.Get<Text>(path + "/Text").color.a);
}

TEST(UpgradeTest, TheNewerNoticeReplacesTheOlderAtOnce) {
    MenuGame g([](DataContainer& d) { d.PearlAmount(1); });
    g.Open("UpgradeButton");
    const std::string fireball = kPanel + "/Items/FireBallItem/BuyButton";
    g.Press(fireball); // bought: "Done!"
    g.engine->RunFor(0.3);
    ASSERT_GT(Drawn(g, "DoneText"), 0.9f);
    g.Press(fireball); // no pearl left, while "Done!" still shows
    EXPECT_EQ(Notice(g, "NotEnoughPearls"), "Show");
    EXPECT_EQ(Notice(g, "DoneText"), "Hidden");
    EXPECT_EQ(Drawn(g, "DoneText"), 0) << "both at one spot, drawn over each other";
    for (int frame = 0; frame < 100; ++frame, g.engine->Step())
        ASSERT_FALSE(Drawn(g, "DoneText") > 0 && Drawn(g, "NotEnoughPearls") > 0) << "frame " << frame;

    // And the other way round: a purchase right after the notice of too few pearls.
    g.engine->RunFor(2);
    g.Press(fireball);
    g.engine->RunFor(0.3);
    g.data().PearlAmount(1);
    g.Press(fireball);
    EXPECT_EQ(Notice(g, "DoneText"), "Show");
    EXPECT_EQ(Notice(g, "NotEnoughPearls"), "Hidden");
    EXPECT_EQ(Drawn(g, "NotEnoughPearls"), 0);
}

// Stars and levels no game produces (a hand-edited file) are brought into range when the record loads: the
// screen then shows and sells as for the nearest real values, and never holds an impossible one.
TEST(UpgradeTest, DamagedStarsAndLevelsAreBroughtIntoRange) {
    struct Case {
        int level, stars;
        int inLevel, inStars;
    };
    for (Case c : {Case{1, 7, 1, 4}, Case{1, -1, 1, 0}, Case{0, 2, 1, 2}, Case{9, 0, 3, 0}, Case{-3, 4, 1, 4},
                   Case{2, 2147483647, 2, 4}}) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.stars);
        std::string record =
            "{\"fireBallLVL\":" + std::to_string(c.level) + ",\"fireBallStar\":" + std::to_string(c.stars) +
            R"(,"fireBallAmount":0,"anchorAmount":0,"shellAmount":0,"pearlAmount":9,"backgroundUnlocked":[1]})";
        MenuGame g({}, [&](const TempFolder&) { SaveFileStore::Shared().Save("SAVE1", record); });
        g.Open("UpgradeButton");
        g.engine->RunFor(2.5);
        EXPECT_EQ(g.data().FireBallLVL(), c.inLevel);
        EXPECT_EQ(g.data().FireBallStar(), c.inStars);
        const Sprite* price = g.Get<Image>(kPanel + "/StarRow/BuyStarButton/Price").sprite;
        if (c.inLevel < 3) { EXPECT_EQ(price, Sprite::Find("price_" + std::to_string(c.inStars + 1))); }
        Screen(g).BuyStar();
        g.engine->RunFor(4);
        EXPECT_GE(g.data().FireBallStar(), 0);
        EXPECT_LE(g.data().FireBallStar(), 4);
        EXPECT_GE(g.data().FireBallLVL(), 1);
        EXPECT_LE(g.data().FireBallLVL(), 3);
        EXPECT_GE(g.data().PearlAmount(), 0);
    }
}

} // namespace
} // namespace tp::test
