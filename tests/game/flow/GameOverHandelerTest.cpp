#include "game/flow/GameOverHandeler.hpp"

#include "engine/object/Engine.hpp"

#include <gtest/gtest.h>

using namespace tp;

namespace {

// A panel with its labels, the two pictures and the back button, as the scene builds it.
struct Panel {
    Engine engine;
    GameObject& root = engine.activeScene().Create("gameoverNormal");
    GameOverHandeler& tally = root.AddComponent<GameOverHandeler>();
    Text& score = engine.activeScene().Create("Score", &root).AddComponent<Text>();
    Text& shell = engine.activeScene().Create("Shell", &root).AddComponent<Text>();
    GameObject& one = engine.activeScene().Create("_1", &root);
    GameObject& two = engine.activeScene().Create("_2", &root);
    Button& back = engine.activeScene().Create("Back", &root).AddComponent<Button>();
    std::vector<std::string> scoreShown, shellShown;

    Panel() {
        tally.Score = &score;
        tally.Shell = &shell;
        tally._1 = &one;
        tally._2 = &two;
        tally.backButton = &back;
        back.interactable = false;
        one.SetActive(false);
        two.SetActive(false);
    }
    // Steps frame by frame, recording every new label value.
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            engine.Step();
            if (scoreShown.empty() ? !score.text.empty() : scoreShown.back() != score.text)
                scoreShown.push_back(score.text);
            if (shellShown.empty() ? !shell.text.empty() : shellShown.back() != shell.text)
                shellShown.push_back(shell.text);
        }
    }
};

TEST(GameOverHandelerTest, ZeroAndZeroShowZerosAndFreeTheButtonWithinAFewFramesOfTheSecond) {
    Panel p;
    p.tally.ScoreCount(0, 0);
    p.Run(59);
    EXPECT_FALSE(p.one.activeSelf());
    EXPECT_TRUE(p.score.text.empty());
    p.Run(1);
    EXPECT_TRUE(p.one.activeSelf());
    EXPECT_TRUE(p.two.activeSelf());
    EXPECT_EQ(p.score.text, "0");
    EXPECT_FALSE(p.back.interactable);
    p.Run(3);
    EXPECT_EQ(p.shell.text, "0");
    EXPECT_TRUE(p.back.interactable);
}

TEST(GameOverHandelerTest, CountsOneStepPerFrameAndShellsOnlyAfterTheLastScoreWait) {
    Panel p;
    p.tally.ScoreCount(5, 2);
    p.Run(60); // the 1 s pause ends on frame 60 and shows 0
    for (int f = 0; f < 5; ++f) {
        EXPECT_TRUE(p.shell.text.empty()) << "shell count began during the score count";
        EXPECT_FALSE(p.back.interactable);
        p.Run(1);
    }
    EXPECT_EQ(p.score.text, "5");
    EXPECT_TRUE(p.shell.text.empty()); // one more wait after the final score
    p.Run(4);
    EXPECT_EQ(p.scoreShown, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(p.shellShown, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(p.back.interactable);
}

TEST(GameOverHandelerTest, HidingThePanelStopsTheTally) {
    Panel p;
    p.tally.ScoreCount(3, 0);
    p.Run(30);
    p.root.SetActive(false);
    p.root.SetActive(true);
    p.Run(120);
    EXPECT_TRUE(p.score.text.empty());
    EXPECT_FALSE(p.back.interactable);
}

} // namespace
