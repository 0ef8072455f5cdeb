#include "game/replay/ReplayViewer.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/flow/GameOverHandeler.hpp"
#include "game/replay/GameReplay.hpp"

#include <algorithm>

namespace tp {
namespace {
// A game-over panel whose tally never ends (none shown) holds the verdict back this long at most.
constexpr double kLongestTally = 30;
} // namespace

ReplayViewer::ReplayViewer(Engine& engine, GameReplay* replay, std::string refusal)
    : engine_(engine), replay_(replay), overlay_(BuildReplayOverlay(engine.persistentScene())) {
    if (!replay_) overlay_.ShowRefusal(refusal);
}

ViewerOptions ReplayViewer::Options() {
    ViewerOptions o;
    o.title = "Tidepop replay";
    o.onEvent = [this](const ViewerEvent& e) { OnEvent(e); };
    o.frame = [this](double seconds) { Frame(seconds); };
    o.done = [this] { return done(); };
    return o;
}

void ReplayViewer::SetSpeed(int speed) {
    if (std::find(ReplayOverlay::kSpeeds.begin(), ReplayOverlay::kSpeeds.end(), speed) ==
        ReplayOverlay::kSpeeds.end())
        return;
    speed_ = speed;
    overlay_.ShowSpeed(speed);
}

void ReplayViewer::TogglePause() {
    userPaused_ = !userPaused_;
    overlay_.ShowPaused(userPaused_);
}

void ReplayViewer::OnEvent(const ViewerEvent& e) {
    switch (e.kind) {
    case ViewerEvent::Kind::Key:
        if (verdictShown_ || !replay_) return;
        if (e.key == ' ')
            TogglePause();
        else
            SetSpeed(e.key - '0');
        return;
    case ViewerEvent::Kind::Press:
        Press(e.position);
        return;
    case ViewerEvent::Kind::Hidden:
        hidden_ = true;
        return;
    case ViewerEvent::Kind::Shown:
        hidden_ = false;
        return;
    }
}

bool ReplayViewer::Hit(const Button* button, Vec2 screen) const {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    return engine_.Module<UiSystem>().ScreenRect(button->gameObject()).Contains(screen);
}

void ReplayViewer::Press(Vec2 p) {
    if (Hit(overlay_.leave, p)) {
        leave_ = true;
        return;
    }
    if (Hit(overlay_.pause, p)) {
        TogglePause();
        return;
    }
    for (std::size_t i = 0; i < overlay_.speeds.size(); ++i)
        if (Hit(overlay_.speeds[i], p)) SetSpeed(ReplayOverlay::kSpeeds[i]);
}

bool ReplayViewer::TallyDone() const {
    for (const GameOverHandeler* g : engine_.FindObjectsOfType<GameOverHandeler>())
        if (g->done) return true;
    return false;
}

void ReplayViewer::CheckEnd() {
    if (verdictShown_ || !replay_ || !replay_->Finished()) return;
    // The game-over panel's tally plays out first, as it did for the player.
    if (replay_->ended() && !TallyDone() && sinceEnd_ < kLongestTally) return;
    verdictShown_ = true;
    SetSpeed(1);
    overlay_.ShowVerdict(replay_->ended() ? replay_->score() : replay_->record().score, replay_->verified(),
                         replay_->reason(), replay_->record().values.Stock());
}

void ReplayViewer::Frame(double seconds) {
    // After the verdict (or with none to give) the scene goes on drawing at its own pace.
    if (!replay_ || verdictShown_) {
        engine_.Frame(seconds);
        return;
    }
    if (paused()) {
        engine_.Frame(0); // drawn, no tick
        return;
    }
    // The speed is frames per displayed frame, each clamped on its own: 8x stays 8x however slow the
    // display.
    RenderSystem& render = engine_.Module<RenderSystem>();
    bool drawn = false;
    for (int i = 0; i < speed_ && !verdictShown_; ++i) {
        render.drawing = i + 1 == speed_;
        drawn = render.drawing;
        const double before = engine_.clock().Now();
        engine_.Frame(seconds);
        if (replay_->ended()) sinceEnd_ += engine_.clock().Now() - before;
        CheckEnd();
    }
    render.drawing = true;
    if (!drawn) engine_.Frame(0);
}

} // namespace tp
