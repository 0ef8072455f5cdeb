// What the prizes say: the bonus button's caption, the prize pictures' names, the double score's badge in
// play.
#include "engine/backend/Backend.hpp"
#include "game/flow/BonusButtonCaption.hpp"
#include "game/flow/GoldenShitHandler.hpp"
#include "tests/game/flow/FirstSceneGame.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tp {
namespace {

using test::FirstSceneGame;

std::string Caption(FirstSceneGame& g) {
    return g.Get<Text>("BonusCaption").text;
}

TEST(BonusCaptionTest, SaysWhatTheButtonOffersWhenReadyAndThatAWaitRunsWhenNot) {
    {
        FirstSceneGame g; // a video is available half a second after the start
        g.Run(0.3);
        EXPECT_EQ(Caption(g), BonusButtonCaption::kNoVideo);
        g.Run(1);
        ASSERT_TRUE(g.Get<Button>("BonusButton").interactable);
        EXPECT_EQ(Caption(g), BonusButtonCaption::kReady);
        g.Press("BonusButton");
        g.Run(g.ads().settings.rewardedSeconds);
        g.Press("AdClose");
        g.Run(1.1);
        EXPECT_EQ(Caption(g), BonusButtonCaption::kWaiting);
        EXPECT_NE(g.Get<Text>("TextCD").text.find(':'), std::string::npos) << "the countdown under it";
    }
    {
        FirstSceneGame g(test::SilentAds());
        SaveFileStore::Shared().Save("time", std::to_string(DateTime::Now().AddSeconds(2).ToBinary()));
        g.Object("BonusButton").SetActive(false);
        g.Object("BonusButton").SetActive(true);
        g.Run(1.1);
        EXPECT_EQ(Caption(g), BonusButtonCaption::kWaiting);
        g.Run(2);
        EXPECT_EQ(Caption(g), BonusButtonCaption::kNoVideo) << "the wait is over, no video to show";
    }
    FirstSceneGame off({}, false);
    off.Run(2);
    EXPECT_EQ(Caption(off), "") << "no prize comes without advertisements";
}

// Draws until every kind of prize has shown; each picture carries its name, on screen, while it rises.
TEST(PrizeDrawTest, EachPrizePictureCarriesItsName) {
    FirstSceneGame g(test::SilentAds());
    const std::map<std::string, std::string> names{
        {"shell", "SHELLS"}, {"x2Score", "DOUBLE SCORE"}, {"fireBall", "FIREBALL"}, {"anchor", "ANCHOR"}};
    std::map<std::string, int> seen;
    UiSystem& ui = g.engine->Module<UiSystem>();
    for (int press = 0; press < 80 && seen.size() < names.size(); ++press) {
        g.Object("GoldenShit").SetActive(true);
        g.Press("centerShit");
        g.Run(0.3);
        for (const auto& [picture, name] : names) {
            GameObject* p = &g.Object(picture);
            if (!p->activeInHierarchy()) continue;
            ++seen[picture];
            GameObject* caption = p->FindChild("Caption");
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->GetComponent<Text>()->text, name);
            UiSystem::Rect r = ui.ScreenRect(*caption), screen = ui.safeArea();
            EXPECT_TRUE(r.x0 >= screen.x0 && r.x1 <= screen.x1 && r.y0 >= screen.y0 && r.y1 <= screen.y1)
                << picture;
        }
        g.Run(1.6);
    }
    EXPECT_EQ(seen.size(), names.size());
}

// A double score won in the draw shows by the score in the next game, and only in that one.
TEST(DoubleScoreBadgeTest, ShowsByTheScoreForTheVisitTheDoubleScoreLasts) {
    FirstSceneGame g(test::SilentAds());
    g.Run(0.2);
    for (int press = 0; press < 80 && !g.data().X2Score(); ++press) {
        g.Object("GoldenShit").SetActive(true);
        g.Press("leftShit");
        g.Run(1.9);
    }
    ASSERT_TRUE(g.data().X2Score());
    g.Press("PlayButton");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    GameObject* badge = g.AnyObject("X2Badge");
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->activeInHierarchy());
    EXPECT_EQ(badge->GetComponent<Image>()->sprite, Sprite::Find("prize_x2")) << "the prize's own picture";
    // Beside the score, on screen, clear of the fireball button.
    UiSystem& ui = g.engine->Module<UiSystem>();
    UiSystem::Rect b = ui.ScreenRect(*badge), score = ui.ScreenRect(g.Object("ScorePill"));
    UiSystem::Rect fire = ui.ScreenRect(g.Object("FireBallButton"));
    EXPECT_NEAR((b.y0 + b.y1) / 2, (score.y0 + score.y1) / 2, score.height() / 2);
    EXPECT_TRUE(b.x1 <= fire.x0 || b.y0 >= fire.y1) << "apart from the fireball button";

    // Out through the pause panel's End game and the game-over panel: the double score is over.
    auto send = [&](SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        SdlEvents(*g.engine, nullptr, nullptr).Handle(e);
        g.Step();
    };
    send(SDL_SCANCODE_ESCAPE);
    g.Press("EndGameButton");
    g.Run(1.6);
    send(SDL_SCANCODE_AC_BACK); // hurries the tally
    send(SDL_SCANCODE_AC_BACK); // the way back
    g.Step(2);
    ASSERT_EQ(g.scene(), 0);
    EXPECT_FALSE(g.data().X2Score());
    g.Run(0.2);
    g.Press("PlayButton");
    g.Step();
    ASSERT_EQ(g.scene(), 1);
    EXPECT_FALSE(g.Object("X2Badge").activeInHierarchy());
}

} // namespace
} // namespace tp
