// The shop through the real menu scene: the packs' prices, the pack panel, the sliding pages.
#include "game/menus/ShopMenu.hpp"
#include "engine/anim/Animator.hpp"
#include "game/menus/ShopPageOne.hpp"
#include "game/menus/ShopPagePlacement.hpp"
#include "game/menus/ShopPageTwo.hpp"
#include "game/scenes/ScreensTuning.hpp"
#include "tests/game/menus/MenuGame.hpp"

#include <cstdlib>

namespace tp::test {
namespace {

const std::string kScreen = "Canvas/ShopScreen";

std::string PackButton(int pearls) {
    std::string page = pearls <= 4 ? "PageOne" : "PageTwo";
    return kScreen + "/Pages/" + page + "/Pack" + std::to_string(pearls) + "/BuyButton";
}
Vec3 Centre(MenuGame& g, const char* page) {
    return ShopPagePlacement::Get(g.Object(kScreen + "/Pages/" + page));
}
void ExpectAt(MenuGame& g, const char* page, Vec3 want, const char* why) {
    Vec3 at = Centre(g, page);
    EXPECT_NEAR(at.x, want.x, 0.01) << page << " " << why;
    EXPECT_NEAR(at.y, want.y, 0.01) << page << " " << why;
}

TEST(ShopMenuTest, EachPackSellsForExactlyItsPriceAndNotOneShellLess) {
    for (std::size_t k = 0; k < menu::kPackPearls.size(); ++k) {
        int pearls = menu::kPackPearls[k], price = menu::kPackShells[k];
        for (int shells : {price, price - 1}) {
            bool enough = shells == price;
            MenuGame g([&](DataContainer& d) {
                d.ShellAmount(shells);
                d.PearlAmount(2);
            });
            g.Open("ShopButton");
            if (pearls > 4) {
                g.Press(kScreen + "/Panel/PageButtons/NextButton");
                g.engine->RunFor(1.1);
            }
            int saves = MenuGame::Saves("SAVE1");
            g.Press(PackButton(pearls));
            std::string what = std::to_string(pearls) + " pearls for " + std::to_string(shells) + " shells";
            EXPECT_EQ(g.data().PearlAmount(), enough ? 2 + pearls : 2) << what;
            EXPECT_EQ(g.data().ShellAmount(), enough ? 0 : shells) << what;
            EXPECT_EQ(MenuGame::Saves("SAVE1"), saves + (enough ? 1 : 0)) << what;
            EXPECT_EQ(g.Shown(kScreen + "/PearlPackPanel"), enough) << what;
            EXPECT_EQ(g.Get<Animator>(kScreen + "/Panel/NotEnoughShells").currentState(),
                      enough ? "Hidden" : "Show")
                << what;
            if (enough) {
                std::string anim = kScreen + "/PearlPackPanel/PearlPackAnimation";
                EXPECT_EQ(g.Get<Animator>(anim).currentState(), "Buy" + std::to_string(pearls)) << what;
                EXPECT_TRUE(g.Shown(anim + "/Pack" + std::to_string(pearls))) << what;
                EXPECT_TRUE(g.Get<AudioSource>(kScreen + "/PearlPackPanel").isPlaying()) << what;
                g.engine->RunFor(menu::kPackSeconds + 0.1);
                EXPECT_FALSE(g.Shown(kScreen + "/PearlPackPanel")) << what << ": the panel closes itself";
            }
        }
    }
}

TEST(ShopMenuTest, EachPackShowsWhatItReallyCostsPerPearl) {
    MenuGame g;
    g.Open("ShopButton");
    for (std::size_t k = 0; k < menu::kPackPearls.size(); ++k) {
        int pearls = menu::kPackPearls[k], price = menu::kPackShells[k];
        std::string page = pearls <= 4 ? "PageOne" : "PageTwo";
        const std::string& rate =
            g.Get<Text>(kScreen + "/Pages/" + page + "/Pack" + std::to_string(pearls) + "/Rate").text;
        char* end = nullptr;
        double shown = std::strtod(rate.c_str(), &end);
        ASSERT_NE(end, rate.c_str()) << rate;
        EXPECT_EQ(std::string(end), " shells a pearl") << rate;
        // To a tenth: 140 shells for 9 pearls is 15.6 a pearl, not 15.
        EXPECT_NEAR(shown, double(price) / pearls, 0.05 + 1e-9) << rate;
    }
}

TEST(ShopMenuTest, WithSoundOffThePackStaysSilentForTheRestOfTheVisit) {
    MenuGame g([](DataContainer& d) {
        d.ShellAmount(100);
        d.Sound(false);
    });
    g.Open("ShopButton");
    g.Press(PackButton(1));
    EXPECT_TRUE(g.Shown(kScreen + "/PearlPackPanel"));
    EXPECT_FALSE(g.Get<AudioSource>(kScreen + "/PearlPackPanel").isPlaying());
    g.engine->RunFor(2);
    g.data().Sound(true);
    g.data().SaveSetting(); // as the settings screen does
    g.Press(PackButton(1));
    EXPECT_TRUE(g.Shown(kScreen + "/PearlPackPanel"));
    EXPECT_FALSE(g.Get<AudioSource>(kScreen + "/PearlPackPanel").isPlaying())
        << "silenced until the scene loads";
    g.engine->LoadSceneNow(kMenuSceneIndex);
    g.engine->Step();
    g.Open("ShopButton");
    g.Press(PackButton(1));
    EXPECT_TRUE(g.Get<AudioSource>(kScreen + "/PearlPackPanel").isPlaying());
}

TEST(ShopMenuTest, ThePagesSlideOneScreenWidthAtATime) {
    MenuGame g;
    g.Open("ShopButton");
    const std::string next = kScreen + "/Panel/PageButtons/NextButton";
    const std::string pre = kScreen + "/Panel/PageButtons/PreviousButton";
    ExpectAt(g, "PageOne", {540, 960, 0}, "at first");
    ExpectAt(g, "PageTwo", {1620, 960, 0}, "at first");

    g.Press(next);
    EXPECT_EQ(g.Get<ShopPageOne>(kScreen + "/Pages/PageOne").newLocation.x, -540);
    Vec3 mid = Centre(g, "PageOne");
    EXPECT_LT(mid.x, 540);
    EXPECT_GT(mid.x, 500) << "eased: a slow start";
    g.engine->RunFor(1.05);
    ExpectAt(g, "PageOne", {-540, 960, 0}, "after next");
    ExpectAt(g, "PageTwo", {540, 960, 0}, "after next");

    g.Press(next); // again: they stay at their next-positions
    g.engine->RunFor(1.05);
    ExpectAt(g, "PageOne", {-540, 960, 0}, "after next twice");
    ExpectAt(g, "PageTwo", {540, 960, 0}, "after next twice");

    g.Press(pre);
    g.engine->RunFor(1.05);
    ExpectAt(g, "PageOne", {540, 960, 0}, "after previous");
    ExpectAt(g, "PageTwo", {1620, 960, 0}, "after previous");

    // Next, and previous within the second: the later press decides where they rest.
    g.Press(next);
    g.engine->RunFor(0.5);
    g.Press(pre);
    g.engine->RunFor(1.05);
    ExpectAt(g, "PageOne", {540, 960, 0}, "next then previous");
    ExpectAt(g, "PageTwo", {1620, 960, 0}, "next then previous");
}

bool Overlap(const UiSystem::Rect& a, const UiSystem::Rect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST(ShopMenuTest, OnEveryShapePageOneStartsCentredAndOnlyEverSlidesSideways) {
    const std::string next = kScreen + "/Panel/PageButtons/NextButton";
    const std::string pre = kScreen + "/Panel/PageButtons/PreviousButton";
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 3200}, {720, 1600}, {1536, 2048}}) {
        MenuGame g({}, {}, EngineConfig{.screenWidth = w, .screenHeight = h});
        std::string shape = std::to_string(w) + "x" + std::to_string(h);
        float cx = float(w / 2), cy = float(h / 2);
        g.Open("ShopButton");
        ExpectAt(g, "PageOne", {cx, cy, 0}, ("at first on " + shape).c_str());
        ExpectAt(g, "PageTwo", {3 * cx, cy, 0}, ("at first on " + shape).c_str());
        for (int pack : {1, 3, 4})
            for (const std::string& arrow : {next, pre})
                EXPECT_FALSE(Overlap(g.ScreenRect(PackButton(pack)), g.ScreenRect(arrow)))
                    << "pack " << pack << " covers " << arrow << " on " << shape;
        g.Press(next);
        g.engine->RunFor(0.5);
        EXPECT_NEAR(Centre(g, "PageOne").y, cy, 0.01) << "mid-slide on " << shape;
        g.engine->RunFor(0.55);
        ExpectAt(g, "PageOne", {float(-w / 2), cy, 0}, ("after next on " + shape).c_str());
        ExpectAt(g, "PageTwo", {cx, cy, 0}, ("after next on " + shape).c_str());
        for (int pack : {6, 9})
            EXPECT_FALSE(Overlap(g.ScreenRect(PackButton(pack)), g.ScreenRect(pre)))
                << "pack " << pack << " covers the previous-button on " << shape;
    }
}

TEST(ShopMenuTest, AResizeMovesThePagesToTheirPlacesOnTheNewScreen) {
    MenuGame g;
    g.Open("ShopButton");
    g.engine->SetScreenSize(1080, 2400); // a taller window, or the browser's bars sliding away
    g.engine->Step();
    ExpectAt(g, "PageOne", {540, 1200, 0}, "after growing taller");
    ExpectAt(g, "PageTwo", {1620, 1200, 0}, "after growing taller");

    g.Press(kScreen + "/Panel/PageButtons/NextButton");
    g.engine->RunFor(0.4);
    g.engine->SetScreenSize(1440, 3200); // mid-slide: the slide ends where the new screen puts it
    g.engine->Step();
    ExpectAt(g, "PageOne", {-720, 1600, 0}, "resized mid-slide");
    ExpectAt(g, "PageTwo", {720, 1600, 0}, "resized mid-slide");
    g.engine->RunFor(1);
    ExpectAt(g, "PageOne", {-720, 1600, 0}, "a second later");

    // Closed on one shape, opened on another: the pages follow while hidden too.
    g.Back("ShopScreen");
    g.engine->SetScreenSize(720, 1600);
    g.engine->Step();
    g.Open("ShopButton");
    ExpectAt(g, "PageOne", {-360, 800, 0}, "opened again after a resize");
    ExpectAt(g, "PageTwo", {360, 800, 0}, "opened again after a resize");
}

TEST(ShopMenuTest, TargetsAreWholeHalvesOfTheScreen) {
    MenuGame g({}, {}, EngineConfig{.screenWidth = 1081, .screenHeight = 1921});
    g.Open("ShopButton");
    auto& one = g.Get<ShopPageOne>(kScreen + "/Pages/PageOne");
    auto& two = g.Get<ShopPageTwo>(kScreen + "/Pages/PageTwo");
    one.GoNext();
    two.GoPre();
    EXPECT_EQ(one.newLocation.x, -540);
    EXPECT_EQ(one.newLocation.y, 960);
    EXPECT_EQ(two.newLocation.x, 1620);
    g.engine->RunFor(1.05);
    ExpectAt(g, "PageOne", {-540, 960, 0}, "odd screen");
}

} // namespace
} // namespace tp::test
