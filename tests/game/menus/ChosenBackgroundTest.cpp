// The gallery's choice across restarts of the program, from its first scene.
#include "engine/render/SpriteRenderer.hpp"
#include "engine/save/SaveFileFormat.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"

#include <gtest/gtest.h>

namespace tp {
namespace {

using test::FirstSceneGame;

std::string Entry(int n) {
    return "Background" + std::to_string(n);
}

TEST(ChosenBackgroundTest, TheGalleryChoiceIsThereAfterARestartAndTheOtherFilesStayAsTheyWere) {
    FirstSceneGame g(test::SilentAds());
    g.dir.WriteFile("SAVE1", SaveFileFormat::Encode(R"({"fireBallLVL":1,"fireBallStar":0,"fireBallAmount":0,)"
                                                    R"("anchorAmount":0,"shellAmount":0,"pearlAmount":0,)"
                                                    R"("backgroundUnlocked":[1,5]})"));
    g.Restart();
    g.Run(0.2);
    g.Press("GalleryButton");
    const std::string save1 = g.dir.ReadFile("SAVE1"), save2 = g.dir.ReadFile("SAVE2");
    g.Press(Entry(5));
    ASSERT_EQ(g.data().selectedBackground, 5);
    EXPECT_EQ(g.dir.ReadFile("SAVE3"), "\xEF\xBB\xBF"
                                       R"("{\"selectedBackground\":5}")");
    EXPECT_EQ(g.dir.ReadFile("SAVE1"), save1) << "choosing changes no other file";
    EXPECT_EQ(g.dir.ReadFile("SAVE2"), save2);

    g.Restart();
    EXPECT_EQ(g.data().selectedBackground, 5);
    g.Run(0.2);
    g.Press("GalleryButton");
    EXPECT_TRUE(g.Object(Entry(5)).GetChild(3)->activeInHierarchy()) << "the mark on the chosen entry";
    EXPECT_FALSE(g.Object(Entry(1)).GetChild(3)->activeInHierarchy());
    g.Press("GalleryScreen");
    g.Restart(); // straight to the game
    g.Run(0.2);
    g.Press("PlayButton");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    EXPECT_EQ(g.Get<SpriteRenderer>("Background").sprite, Sprite::Find("background_5"));
}

} // namespace
} // namespace tp
