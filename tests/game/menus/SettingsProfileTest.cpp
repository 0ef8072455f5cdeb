// The profile and settings screens through the real menu scene.
#include "engine/anim/Animator.hpp"
#include "engine/platform/Browser.hpp"
#include "game/core/GameEvents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/menus/ProfileMenu.hpp"
#include "game/scenes/PlayScene.hpp"
#include "tests/game/menus/MenuGame.hpp"

#include <fstream>
#include <iterator>
#include <vector>

namespace tp::test {
namespace {

const std::string kProfile = "Canvas/ProfileScreen/Panel/";
const std::string kSettings = "Canvas/SettingsScreen/Panel/";

std::vector<std::string> Figures(MenuGame& g) {
    std::vector<std::string> out;
    for (const char* row : {"Pearls", "Shells", "FireBalls", "Anchors", "BestScore", "LastScore", "Plays"})
        out.push_back(g.Get<Text>(kProfile + row + "/Amount").text);
    return out;
}
// The on- and off-button of each switch: pressable or not.
std::vector<bool> Pressable(MenuGame& g) {
    std::vector<bool> out;
    for (const char* row : {"Music", "Sound", "Vibration"})
        for (const char* b : {"/OnButton", "/OffButton"})
            out.push_back(g.Get<Button>(kSettings + row + b).interactable);
    return out;
}

TEST(SettingsProfileTest, ANewPlayersScreens) {
    MenuGame g;
    g.Open("ProfileButton");
    EXPECT_EQ(Figures(g), (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0"}));
    auto& profile = g.Get<ProfileMenu>("Canvas/ProfileScreen");
    EXPECT_EQ(g.Get<Animator>(kProfile + "FireBallPreview").runtimeAnimatorController, profile._1);
    g.Back("ProfileScreen");
    g.Open("SettingsButton");
    EXPECT_EQ(Pressable(g), (std::vector<bool>{false, true, false, true, false, true}));
}

TEST(SettingsProfileTest, TheProfileShowsTheStoreWhenItOpensOnly) {
    MenuGame g([](DataContainer& d) {
        d.PearlAmount(12);
        d.ShellAmount(-3); // written as it stands, read back into range when the screen opens
        d.FireBallAmount(4);
        d.AnchorAmount(5);
        d.PlayerHighScore(1234567);
        d.PlayerLastScore(88);
        d.PlayerPlayedCounter(9);
        d.FireBallLVL(3);
    });
    g.Open("ProfileButton");
    EXPECT_EQ(Figures(g), (std::vector<std::string>{"12", "0", "4", "5", "1234567", "88", "9"}));
    auto& profile = g.Get<ProfileMenu>("Canvas/ProfileScreen");
    EXPECT_EQ(g.Get<Animator>(kProfile + "FireBallPreview").runtimeAnimatorController, profile._3);
    g.data().PearlAmount(13);
    g.engine->Step(5);
    EXPECT_EQ(g.Get<Text>(kProfile + "Pearls/Amount").text, "12") << "not followed while open";
}

TEST(SettingsProfileTest, AProfileOpenedAfterAGameShowsItsResults) {
    MenuGame g([](DataContainer& d) {
        d.PlayerHighScore(5);
        d.PlayerPlayedCounter(2);
    });
    g.engine->LoadSceneNow(kPlaySceneIndex);
    g.engine->Step();
    g.engine->Find("GameManager")->GetComponent<GameManager>()->Score(7);
    GameEvents::current->GameoverActivated();
    g.engine->Step();
    g.engine->LoadSceneNow(kMenuSceneIndex);
    g.engine->Step();
    g.Open("ProfileButton");
    EXPECT_EQ(g.Get<Text>(kProfile + "LastScore/Amount").text, "7");
    EXPECT_EQ(g.Get<Text>(kProfile + "BestScore/Amount").text, "7");
    EXPECT_EQ(g.Get<Text>(kProfile + "Plays/Amount").text, "3");
}

TEST(SettingsProfileTest, MusicOffStopsTheMenuMusicAndOnStartsItAgainFromTheTop) {
    MenuGame g;
    auto& music = g.Get<AudioSource>("Music");
    g.engine->RunFor(3);
    ASSERT_TRUE(music.isPlaying());
    g.Open("SettingsButton");
    g.Press(kSettings + "Music/OffButton");
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(g.data().Music());
    EXPECT_NE(g.File("SETTING").find(R"(\"music\":false,\"sound\":true)"), std::string::npos);
    EXPECT_EQ(Pressable(g), (std::vector<bool>{true, false, false, true, false, true}));

    g.engine->RunFor(200); // longer than any song: nothing comes back while off
    EXPECT_FALSE(music.isPlaying());

    g.Press(kSettings + "Music/OnButton");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(music.time(), 0.05f) << "from the beginning";
    EXPECT_NE(g.File("SETTING").find(R"(\"music\":true)"), std::string::npos);
    // ...and the songs follow each other again.
    float left = music.clip->length() - music.time();
    g.engine->RunFor(left + 0.1);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(music.time(), 0.2f);
}

TEST(SettingsProfileTest, SoundAndVibrationSwitchesSaveAndMarkTheChoice) {
    MenuGame g;
    g.Open("SettingsButton");
    g.Press(kSettings + "Sound/OffButton");
    g.Press(kSettings + "Vibration/OffButton");
    EXPECT_FALSE(g.data().Sound());
    EXPECT_FALSE(g.data().Vibration());
    EXPECT_NE(g.File("SETTING").find(R"(\"sound\":false,\"vibration\":false,\"showAds\":true)"),
              std::string::npos);
    EXPECT_EQ(Pressable(g), (std::vector<bool>{false, true, true, false, true, false}));
    // Reopening reads the switches back into the buttons.
    g.Back("SettingsScreen");
    g.Open("SettingsButton");
    EXPECT_EQ(Pressable(g), (std::vector<bool>{false, true, true, false, true, false}));
    g.Press(kSettings + "Sound/OnButton");
    EXPECT_TRUE(g.data().Sound());
    EXPECT_EQ(Pressable(g), (std::vector<bool>{false, true, false, true, true, false}));
}

TEST(SettingsProfileTest, ThePrivacyButtonOpensTheBuiltInAddress) {
    std::vector<std::string> opened;
    Browser::SetOpener([&](const std::string& url) { opened.push_back(url); });
    {
        MenuGame g;
        g.Open("SettingsButton");
        g.Press(kSettings + "PrivacyButton");
    }
    Browser::SetOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{TIDEPOP_PRIVACY_URL});
    // Unless the build names another address, it is the privacy page shipped with the game.
    std::string url = TIDEPOP_PRIVACY_URL;
    if (url.rfind("file://", 0) == 0) {
        std::ifstream page(url.substr(7));
        std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("# Tidepop and your privacy"), std::string::npos) << url;
    }
}

} // namespace
} // namespace tp::test
