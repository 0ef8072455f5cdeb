#include "game/share/GameRecorder.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/save/SaveFileStore.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/ChallengeResults.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/SceneIndex.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/flow/GameManager.hpp"
#include "game/share/ShareTuning.hpp"
#include "game/share/StateHash.hpp"

#ifndef __EMSCRIPTEN__
#include "game/share/ShareLink.hpp"
#endif

namespace tp {
namespace {

// An input event as the record keeps it, its tick aside.
GameRecord::Event EventOf(const Input::Event& in) {
    using K = GameRecord::Event::Kind;
    GameRecord::Event e;
    switch (in.kind) {
    case Input::Kind::Down:
        e.kind = K::Down;
        break;
    case Input::Kind::Move:
        e.kind = K::Move;
        break;
    case Input::Kind::Up:
        e.kind = K::Up;
        break;
    case Input::Kind::Cancel:
        e.kind = K::Cancel;
        break;
    case Input::Kind::Back:
        return {0, K::Back, 0, 0, 0, {}};
    case Input::Kind::Hidden:
        return {0, K::Hidden, 0, 0, 0, {}};
    }
    e.finger = in.finger, e.x = in.position.x, e.y = in.position.y;
    return e;
}

} // namespace

GameRecorder::GameRecorder(Engine& engine) : engine_(engine) {
    site = share::kSite;
    engine_.Module<Input>().onQueued.Connect([this](const Input::Event& e) { Queued(e); });
    endedId_ = GameManager::onGameEnded.Connect([this](GameManager& gm) {
        // Another engine's game (tests run several) is not this one's.
        if (Engine::TryCurrent() == &engine_) Ended(gm);
    });
}

GameRecorder::~GameRecorder() {
    // Input's own listener goes with the engine's modules, all at once: only the program-wide one is left.
    GameManager::onGameEnded.Disconnect(endedId_);
}

GameRecord::Screen GameRecorder::ScreenNow() const {
    auto& ui = engine_.Module<UiSystem>();
    UiSystem::Insets q = ui.safeAreaInsets();
    return {engine_.screenWidth(), engine_.screenHeight(), q.left, q.top, q.right, q.bottom,
            ui.bannerStrip()};
}

void GameRecorder::OnInput() {
    seenFrame_ = engine_.clock().Frame();
    if (!game_) return;
    // A change of the screen reaches the game between ticks (a resize) or inside one (the banner's strip
    // kept as the scene wakes): either way the replay sets it before this tick's input.
    GameRecord::Screen now = ScreenNow();
    if (now == screen_) return;
    screen_ = now;
    GameRecord::Event e;
    e.tick = std::uint32_t(seenFrame_ - startFrame_);
    e.kind = GameRecord::Event::Kind::Screen;
    e.screen = now;
    game_->events.push_back(e);
}

void GameRecorder::Queued(const Input::Event& in) {
    if (!game_) return;
    std::uint64_t now = engine_.clock().Frame();
    // Before this tick's input is read, an event shows in this tick; after it, in the next.
    std::uint64_t tick = (seenFrame_ == now ? now + 1 : now) - startFrame_;
    if (tick > GameRecord::kMaxTicks) {
        game_.reset(); // hours of play: no link can carry it
        return;
    }
    GameRecord::Event e = EventOf(in);
    e.tick = std::uint32_t(tick);
    using K = GameRecord::Event::Kind;
    if (e.kind != K::Back && e.kind != K::Hidden && (in.finger < 0 || in.finger >= 32))
        return; // no source makes such a finger
    game_->events.push_back(e);
}

void GameRecorder::OnSceneBuilding(int buildIndex) {
    if (buildIndex != kPlaySceneIndex) return;
    // The play scene is built in the background while the menu still plays: its builder's draws come from
    // the generators as they stood then.
    engineAtBuild_ = Random::Engine().Save();
    spawnerAtBuild_ = SpawnerBubble::random.Save();
    built_ = true;
}

void GameRecorder::OnSceneEntering(Scene& scene) {
    game_.reset();
    StartMode(scene.buildIndex() == kPlaySceneIndex);
    if (scene.buildIndex() != kPlaySceneIndex) return;
    // A new game: the last one's payload must not be offered as this one's (its recording may be dropped).
    lastPayload_.clear();
    lastScore_ = 0;
    GameRecord g;
    g.rulesVersion = share::kRulesVersion;
    g.engineAtStart = Random::Engine().Save();
    g.spawnerAtStart = SpawnerBubble::random.Save();
    g.engineAtBuild = built_ ? engineAtBuild_ : g.engineAtStart;
    g.spawnerAtBuild = built_ ? spawnerAtBuild_ : g.spawnerAtStart;
    built_ = false;
    const Clock& c = engine_.clock();
    g.clockNow = c.NowTicks(), g.clockDelta = c.DeltaTicks(), g.clockFrame = c.Frame();
    g.screen = screen_ = ScreenNow();
    g.bannerHeight = AdNetwork::Get().BannerHeight(BannerSize::AdaptiveSmart);
    if (const DataContainer* d = DataContainer::instance.Get()) {
        GameRecord::Values& v = g.values;
        v.fireBallLvl = d->FireBallLVL(), v.fireBallStar = d->FireBallStar();
        v.fireBallAmount = d->FireBallAmount(), v.anchorAmount = d->AnchorAmount();
        v.shellAmount = d->ShellAmount(), v.pearlAmount = d->PearlAmount();
        v.lastScore = d->PlayerLastScore(), v.highScore = d->PlayerHighScore();
        v.playedCounter = d->PlayerPlayedCounter(), v.selectedBackground = d->selectedBackground;
        v.backgroundUnlocked = d->BackgroundUnlocked();
        v.music = d->Music(), v.sound = d->Sound(), v.vibration = d->Vibration(), v.showAds = d->ShowAds();
        v.x2Score = d->X2Score();
    }
    const Input& input = engine_.Module<Input>();
    for (const Touch& t : input.touches()) {
        if (t.fingerId < 0 || t.fingerId >= 32) continue; // no source makes such a finger
        g.held.push_back({t.fingerId, t.phase, t.position.x, t.position.y});
    }
    // Events queued but not read yet are read in the game's first tick.
    for (const Input::Event& p : input.pending()) g.events.push_back(EventOf(p));
    g.mode = GameMode::Current();
    startFrame_ = c.Frame();
    game_ = std::move(g);
}

void GameRecorder::StartMode(bool play) {
    DataContainer* d = DataContainer::instance.Get();
    if (!play) {
        // Leaving a daily or challenge game for the menu ends its mode; a mode set before the first play
        // scene (a challenge opened at start) waits for it.
        if (GameMode::Current().Standard()) GameMode::Reset();
        if (d) d->UseStandardStock(false);
        return;
    }
    GameMode::Begin();
    const GameMode& m = GameMode::Current();
    if (d) d->UseStandardStock(m.Standard());
    if (m.kind == GameMode::Kind::Challenge) ChallengeResults::Get().ownResult.reset();
    // Before anything awakes and before the start is recorded: every draw of the rows comes from here.
    if (m.Standard()) SpawnerBubble::SeedRandom(m.rowSeed);
}

void GameRecorder::Ended(GameManager& gm) {
    if (!game_) return;
    GameRecord g = std::move(*game_);
    game_.reset();
    g.length = std::uint32_t(engine_.clock().Frame() - startFrame_);
    g.score = gm.Score();
    g.hash = StateHash::OfGame(engine_, startFrame_);
    lastPayload_ = g.Encode();
    lastScore_ = g.score;
    if (g.mode.kind == GameMode::Kind::Challenge) {
        // The game played here: it stands beside the friend's as it was played.
        GameMode mode = g.mode;
        mode.answered.clear();
        ChallengeResults::Get().ownResult = ChallengeResult{g.score, true, "", std::move(mode)};
    }
    if (onGameRecorded) onGameRecorded(g);
#ifndef __EMSCRIPTEN__
    // The day's scored game keeps its link beside its result (the page makes its links itself, with the
    // browser's deflate: there the record keeps the day and the score).
    if (DataContainer* d = DataContainer::instance.Get(); d && gm.daily() == GameManager::Daily::Scored)
        d->SaveDailyLink(GameMode::Current().day, ShareLink::Make(site, lastPayload_));
    if (!storeLink) return;
    // Kept as a record is (atomically, under the folder's lock, in the records' format).
    SaveFileStore::Shared().Save(share::kLastLinkRecord, ShareLink::Make(site, lastPayload_));
#endif
}

} // namespace tp
