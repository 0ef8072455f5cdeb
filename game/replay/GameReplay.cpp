#include "game/replay/GameReplay.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/DataContainer.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/flow/GameManager.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/share/StateHash.hpp"

#include <memory>

namespace tp {
namespace {

// The network of a replay: nothing ever loads, but a banner takes the strip the recorded one did, so the
// camera is fitted as it was.
class ReplayAdNetwork : public NullAdNetwork {
  public:
    explicit ReplayAdNetwork(float bannerHeight) : height_(bannerHeight) {}
    float BannerHeight(BannerSize) const override { return height_; }

  private:
    float height_;
};

Input::Kind KindOf(GameRecord::Event::Kind k) {
    using K = GameRecord::Event::Kind;
    switch (k) {
    case K::Down:
        return Input::Kind::Down;
    case K::Move:
        return Input::Kind::Move;
    case K::Up:
        return Input::Kind::Up;
    case K::Cancel:
        return Input::Kind::Cancel;
    case K::Back:
        return Input::Kind::Back;
    default:
        return Input::Kind::Hidden;
    }
}

void ApplyScreen(Engine& engine, const GameRecord::Screen& s) {
    if (engine.screenWidth() != s.width || engine.screenHeight() != s.height)
        engine.SetScreenSize(s.width, s.height);
    auto& ui = engine.Module<UiSystem>();
    ui.SetSafeAreaInsets({s.left, s.top, s.right, s.bottom});
    ui.SetBannerStrip(s.bannerStrip);
}

// Hands each tick its recorded events, before anything of the tick reads input or the screen.
class ReplayEvents : public Module {
  public:
    explicit ReplayEvents(Engine& engine) : engine_(engine) {}
    int Order() const override { return -300; }
    void OnInput() override {
        if (!record) return;
        std::uint64_t tick = engine_.clock().Frame() - startFrame;
        Input& input = engine_.Module<Input>();
        for (; next < record->events.size() && record->events[next].tick <= tick; ++next) {
            const GameRecord::Event& e = record->events[next];
            if (e.kind == GameRecord::Event::Kind::Screen)
                ApplyScreen(engine_, e.screen);
            else
                input.Queue({KindOf(e.kind), e.finger, {e.x, e.y}});
        }
    }
    const GameRecord* record = nullptr;
    std::uint64_t startFrame = 0;
    std::size_t next = 0;

  private:
    Engine& engine_;
};

} // namespace

GameReplay::GameReplay(Engine& engine, GameRecord record) : engine_(engine), record_(std::move(record)) {
    endedId_ = GameManager::onGameEnded.Connect([this](GameManager& gm) {
        if (Engine::TryCurrent() != &engine_ || ended_) return;
        ended_ = true;
        score_ = gm.Score();
        hash_ = StateHash::OfGame(engine_, startFrame_);
    });
}

GameReplay::~GameReplay() {
    GameManager::onGameEnded.Disconnect(endedId_);
    // The recorded banner goes with the replay: a game played next in this process meets none of it.
    if (begun_) AdNetwork::Set(nullptr);
}

void GameReplay::Begin() {
    RegisterGameScenes();
    AdNetwork::Set(std::make_unique<ReplayAdNetwork>(record_.bannerHeight));
    begun_ = true;
    ApplyScreen(engine_, record_.screen);
    // The store starts (reading whatever the scratch folder holds) and then takes the game's values.
    EnsureDataContainer();
    engine_.Step(1);
    DataContainer& d = *DataContainer::instance;
    const GameRecord::Values& v = record_.values;
    d.FireBallLVL(v.fireBallLvl), d.FireBallStar(v.fireBallStar), d.FireBallAmount(v.fireBallAmount);
    d.AnchorAmount(v.anchorAmount), d.ShellAmount(v.shellAmount), d.PearlAmount(v.pearlAmount);
    d.PlayerLastScore(v.lastScore), d.PlayerHighScore(v.highScore), d.PlayerPlayedCounter(v.playedCounter);
    d.selectedBackground = v.selectedBackground;
    d.BackgroundUnlocked(v.backgroundUnlocked);
    d.Music(v.music), d.Sound(v.sound), d.Vibration(v.vibration), d.ShowAds(v.showAds), d.X2Score(v.x2Score);

    Random::Engine().Restore(record_.engineAtBuild);
    SpawnerBubble::random.Restore(record_.spawnerAtBuild);
    std::unique_ptr<Scene> scene = engine_.BuildSceneDetached(kPlaySceneIndex);
    Random::Engine().Restore(record_.engineAtStart);
    SpawnerBubble::random.Restore(record_.spawnerAtStart);
    engine_.clock().Restore(record_.clockNow, record_.clockDelta, record_.clockFrame);
    std::vector<Touch> held;
    for (const GameRecord::HeldTouch& t : record_.held) held.push_back({t.finger, {t.x, t.y}, {}, t.phase});
    std::deque<Input::Event> pending;
    std::size_t first = 0;
    for (; first < record_.events.size() && record_.events[first].tick == 0; ++first) {
        const GameRecord::Event& e = record_.events[first];
        if (e.kind != GameRecord::Event::Kind::Screen)
            pending.push_back({KindOf(e.kind), e.finger, {e.x, e.y}});
    }
    engine_.Module<Input>().Restore(std::move(held), std::move(pending));
    startFrame_ = record_.clockFrame;
    ReplayEvents& feeder = engine_.Module<ReplayEvents>();
    feeder.record = &record_;
    feeder.startFrame = startFrame_;
    feeder.next = first;
    engine_.ActivateScene(std::move(scene));
}

std::uint32_t GameReplay::Tick() const {
    return std::uint32_t(engine_.clock().Frame() - startFrame_);
}

bool GameReplay::Finished() const {
    return ended_ || Tick() > record_.length + kGrace;
}

std::string GameReplay::reason() const {
    if (verified()) return {};
    if (!ended_)
        return "the replay did not reach the game over (the link's game ended after " +
               std::to_string(record_.length) + " ticks)";
    if (score_ != record_.score)
        return "the replay ended with score " + std::to_string(score_) + ", the link says " +
               std::to_string(record_.score);
    return "the replay's game over is another state than the link's (hash " + StateHash::Hex(hash_) +
           ", link " + StateHash::Hex(record_.hash) + ")";
}

} // namespace tp
