// The replay viewer's controls, driven as the window drives them, over a recorded game.
#include "game/replay/ReplayViewer.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/replay/GameReplay.hpp"
#include "game/share/GameRecord.hpp"
#include "game/share/ShareTuning.hpp"
#include "tools/ReplayRun.hpp"
#include "tools/ScratchSaves.hpp"
#include "tools/Session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace tp::test {
namespace {

constexpr double kFrame = 1.0 / 60;

GameRecord Recorded(std::uint64_t seed) {
    SessionOptions o;
    o.bot = true, o.games = 1, o.seed = seed, o.quiet = true;
    SessionResult run = RunSession(o);
    GameRecord g;
    std::string why;
    EXPECT_EQ(run.payloads.size(), 1u);
    if (!run.payloads.empty()) { EXPECT_TRUE(g.Decode(run.payloads[0], share::kRulesVersion, why)) << why; }
    return g;
}

// A viewer over a begun replay, on scratch saves, with every event that reaches the game's Input kept.
struct Viewing {
    explicit Viewing(const GameRecord& record) {
        std::string why;
        EXPECT_TRUE(scratch.Make("", why)) << why;
        old = SaveFileStore::Shared().Folder();
        SaveFileStore::Shared().SetFolder(scratch.Path());
        engine = std::make_unique<Engine>(
            EngineConfig{.screenWidth = record.screen.width, .screenHeight = record.screen.height});
        replay = std::make_unique<GameReplay>(*engine, record);
        replay->Begin();
        engine->Module<Input>().onQueued.Connect([this](const Input::Event& e) { queued.push_back(e); });
        viewer = std::make_unique<ReplayViewer>(*engine, replay.get(), "");
        viewer->Frame(kFrame); // laid out
    }
    ~Viewing() {
        viewer.reset();
        replay.reset();
        engine.reset();
        SaveFileStore::Shared().SetFolder(old);
    }
    Vec2 CentreOf(const Button* b) {
        UiSystem::Rect r = engine->Module<UiSystem>().ScreenRect(b->gameObject());
        return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    }
    void Press(const Button* b) { viewer->OnEvent({ViewerEvent::Kind::Press, 0, CentreOf(b)}); }
    std::uint64_t Frames() const { return engine->clock().Frame(); }

    ScratchSaves scratch;
    std::string old;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameReplay> replay;
    std::unique_ptr<ReplayViewer> viewer;
    std::vector<Input::Event> queued;
};

TEST(ReplayViewer, SpeedPauseAndHidingChangeOnlyHowFastTheGameIsShown) {
    const GameRecord record = Recorded(5);
    Viewing v(record);
    const ReplayOverlay& ui = v.viewer->overlay();

    struct Step {
        const char* what;
        std::function<void()> act;
        int ticksPerFrame;
    };
    const Step steps[] = {
        {"1x at the start", [] {}, 1},
        {"the 8x button", [&] { v.Press(ui.speeds[3]); }, 8},
        {"the key 2",
         [&] {
             v.viewer->OnEvent({ViewerEvent::Kind::Key, '2', {}});
         },
         2},
        {"a key that is no speed",
         [&] {
             v.viewer->OnEvent({ViewerEvent::Kind::Key, '3', {}});
         },
         2},
        {"the pause button", [&] { v.Press(ui.pause); }, 0},
        {"space resumes",
         [&] {
             v.viewer->OnEvent({ViewerEvent::Kind::Key, ' ', {}});
         },
         2},
        {"the window hidden",
         [&] {
             v.viewer->OnEvent({ViewerEvent::Kind::Hidden, 0, {}});
         },
         0},
        {"the window shown",
         [&] {
             v.viewer->OnEvent({ViewerEvent::Kind::Shown, 0, {}});
         },
         2},
        {"a press on the field",
         [&] {
             v.viewer->OnEvent({ViewerEvent::Kind::Press, 0, {540, 1000}});
         },
         2},
        {"the 4x button", [&] { v.Press(ui.speeds[2]); }, 4},
    };
    for (const Step& s : steps) {
        s.act();
        // A long frame still gives each game frame its own clamp: 8x is 8 ticks, never fewer.
        const std::uint64_t before = v.Frames();
        v.viewer->Frame(0.05);
        EXPECT_EQ(v.Frames() - before, std::uint64_t(s.ticksPerFrame) * 3) << s.what;
    }
    // Nothing of it reached the game: it paused for the viewer, never for itself, and the events it read
    // are the recorded ones alone.
    EXPECT_FALSE(v.engine->paused());
    for (const Input::Event& e : v.queued) EXPECT_NE(e.kind, Input::Kind::Hidden);
    std::size_t recordedSoFar = 0;
    for (const GameRecord::Event& e : record.events)
        if (e.tick > 0 && e.tick <= v.replay->Tick() && e.kind != GameRecord::Event::Kind::Screen)
            ++recordedSoFar;
    EXPECT_EQ(v.queued.size(), recordedSoFar);
}

TEST(ReplayViewer, TheVerdictComesAfterTheTallyAndLeadsOut) {
    const GameRecord record = Recorded(5);
    Viewing v(record);
    const ReplayOverlay& ui = v.viewer->overlay();
    v.Press(ui.speeds[3]);
    bool tallyShownFirst = false;
    while (!v.viewer->verdictShown() && v.replay->Tick() < record.length + 3600) {
        v.viewer->Frame(kFrame);
        if (v.replay->ended() && !v.viewer->verdictShown()) tallyShownFirst = true;
    }
    ASSERT_TRUE(v.viewer->verdictShown());
    EXPECT_TRUE(tallyShownFirst);
    EXPECT_EQ(v.viewer->speed(), 1);
    EXPECT_EQ(ui.score->text, std::to_string(record.score));
    EXPECT_EQ(ui.verdict->text, "VERIFIED");
    EXPECT_FALSE(ui.bar->activeInHierarchy());
    // The card leaves the game's own game-over panel, with its tally, in view.
    UiSystem& layout = v.engine->Module<UiSystem>();
    GameObject* gameOver = nullptr;
    for (const char* name : {"GameOverNormal", "GameOverBest"})
        if (GameObject* o = v.engine->Find(name)) gameOver = o->FindChild("Panel");
    ASSERT_NE(gameOver, nullptr) << "the replay ended without its game-over panel";
    UiSystem::Rect a = layout.ScreenRect(*ui.card), b = layout.ScreenRect(*gameOver);
    EXPECT_TRUE(std::min(a.y1, b.y1) <= std::max(a.y0, b.y0) || std::min(a.x1, b.x1) <= std::max(a.x0, b.x0))
        << "the verdict's card covers the recorded game-over panel";
    // The controls are gone with the bar; the way out is all that presses.
    v.viewer->OnEvent({ViewerEvent::Kind::Key, ' ', {}});
    EXPECT_FALSE(v.viewer->paused());
    EXPECT_FALSE(v.viewer->done());
    v.viewer->Frame(kFrame);
    v.Press(ui.leave);
    EXPECT_TRUE(v.viewer->done());
}

TEST(ReplayViewer, AVerifiedGameShowsTheStockItBeganWith) {
    // A forger's link: double score and every power-up a 32-bit count holds, with the score and hash
    // that these starting values reach. It verifies (the touches do reach that end), and the panel says
    // from what start.
    GameRecord forged = Recorded(5);
    forged.values.x2Score = true;
    forged.values.fireBallAmount = forged.values.anchorAmount = std::numeric_limits<std::int32_t>::max();
    ReplayRunOptions quiet;
    quiet.print = false;
    const ReplayOutcome first = RunReplay(forged.Encode(), quiet);
    ASSERT_EQ(first.exitCode, 0) << first.refusal;
    forged.score = first.score, forged.hash = first.hash;

    Viewing v(forged);
    const ReplayOverlay& ui = v.viewer->overlay();
    v.Press(ui.speeds[3]);
    while (!v.viewer->verdictShown() && v.replay->Tick() < forged.length + 3600) v.viewer->Frame(kFrame);
    ASSERT_TRUE(v.viewer->verdictShown());
    EXPECT_EQ(ui.verdict->text, "VERIFIED");
    EXPECT_TRUE(ui.stock->gameObject().activeInHierarchy());
    std::string shown = ui.stock->text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown,
              "Started with fireball level 1, 2147483647 fireballs, 2147483647 anchors, double score on");
}

TEST(ReplayViewer, ARefusedLinkShowsItsReasonInsteadOfAGame) {
    std::string why;
    GameRecord g;
    EXPECT_FALSE(g.Decode({1, 2, 3}, share::kRulesVersion, why));
    Engine engine;
    ReplayViewer viewer(engine, nullptr, why);
    viewer.Frame(kFrame);
    const ReplayOverlay& ui = viewer.overlay();
    EXPECT_TRUE(ui.panel->activeInHierarchy());
    EXPECT_EQ(ui.title->text, "CAN'T PLAY THIS LINK");
    EXPECT_NE(ui.reason->text.find("Damaged"), std::string::npos);
    EXPECT_FALSE(ui.score->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui.stock->gameObject().activeInHierarchy());
    EXPECT_FALSE(ui.bar->activeInHierarchy());
}

} // namespace
} // namespace tp::test
