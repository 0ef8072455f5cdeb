// What the menus buy reaches the play scene.
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/scenes/PlayScene.hpp"
#include "tests/game/menus/MenuGame.hpp"

namespace tp::test {
namespace {

TEST(MenuToPlayTest, TheChosenSeascapeAndTheBoughtPowerUpsShowInThePlayScene) {
    MenuGame g([](DataContainer& d) {
        d.PearlAmount(6);
        d.ShowAds(false); // straight into the play scene
    });
    g.Open("GalleryButton");
    g.Press("Canvas/GalleryScreen/Panel/Grid/Background5"); // bought for 3
    g.Press("Canvas/GalleryScreen/Panel/Grid/Background5"); // and chosen
    g.Back("GalleryScreen");
    g.Open("UpgradeButton");
    g.Press("Canvas/UpgradeScreen/Panel/Items/AnchorItem/BuyButton");
    g.Press("Canvas/UpgradeScreen/Panel/Items/FireBallItem/BuyButton");
    g.Back("UpgradeScreen");
    g.engine->RunFor(1); // the play scene has loaded in the background
    g.Press("Canvas/MainPanel/PlayButton");
    g.engine->Step(3);
    ASSERT_EQ(SceneManager::ActiveBuildIndex(), kPlaySceneIndex);
    EXPECT_EQ(g.Get<SpriteRenderer>("Background").sprite, Sprite::Find("background_5"));
    EXPECT_EQ(g.data().AnchorAmount(), 1);
    EXPECT_EQ(g.data().FireBallAmount(), 1);
    EXPECT_EQ(g.data().PearlAmount(), 1);
    EXPECT_TRUE(g.Get<AudioSource>("Music").isPlaying());
}

} // namespace
} // namespace tp::test
