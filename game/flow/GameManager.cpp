#include "game/flow/GameManager.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/AppLifecycle.hpp"
#include "engine/object/Engine.hpp"
#include "game/core/Collectable.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/Trace.hpp"
#include "game/flow/GameOverHandeler.hpp"

#include <string>

namespace tp {

Signal<GameManager&> GameManager::onGameEnded;

void GameManager::Score(int value) {
    score = value;
    Trace::Event("score", {{"score", score}});
    RefreshUiScore();
}

void GameManager::Shell(int value) {
    shell = value;
    Trace::Event("shell", {{"shell", shell}});
    RefreshUiShell();
}

void GameManager::RefreshUiScore() {
    if (Text* t = nowScore.MustGet()) t->text = std::to_string(score);
    StartCoroutine(TapEffect(nowScore));
}

void GameManager::RefreshUiShell() {
    if (Text* t = ShellAmount.MustGet()) t->text = std::to_string(shell);
    StartCoroutine(TapEffect(ShellAmount));
}

Routine GameManager::TapEffect(Ref<Text> text) {
    float size = 70;
    do {
        if (Text* t = text.Get()) t->fontSize = size;
        size -= 1;
        co_await Wait{0.0001f};
    } while (size > 50);
}

void GameManager::SetUiElementsAmounts() {
    DataContainer& d = *DataContainer::instance;
    int bg = d.selectedBackground;
    // Damaged or hand-edited saves can hold any number: show nothing rather than read out of bounds.
    if (SpriteRenderer* r = background.Get(); r && bg >= 1 && bg <= int(backgroundSprites.size()))
        r->sprite = backgroundSprites[std::size_t(bg - 1)];
    if (Text* t = BestScore.MustGet()) t->text = std::to_string(d.PlayerHighScore());
    if (Text* t = PearlAmount.MustGet()) t->text = std::to_string(d.PearlAmount());
    if (Text* t = anchorAmount.MustGet()) t->text = std::to_string(d.AnchorAmount());
    if (Text* t = fireBallAmount.MustGet()) t->text = std::to_string(d.FireBallAmount());
    if (Image* b = fireBallButton.MustGet()) {
        switch (d.FireBallLVL()) {
        case 1:
            b->sprite = fireBallLVL1;
            break;
        case 2:
            b->sprite = fireBallLVL2;
            break;
        case 3:
            b->sprite = fireBallLVL3;
            break;
        default:
            break; // keeps the picture set with the scene
        }
    }
}

void GameManager::Start() {
    Score(0);
    if (bounceMatterial) bounceMatterial->SetBounciness(0.57f);
    GameEvents::current->onGameoverActivated +=
        GameEvents::Handler(this, &GameManager::Current_onGameoverActivated);
    GameEvents::current->onGeneratBubble += GameEvents::Handler(this, &GameManager::Current_onGeneratBubble);
    DataContainer& d = *DataContainer::instance;
    // Decided at the start: the day's one scored game is the first one begun, however it ends.
    if (const GameMode& mode = GameMode::Current(); mode.kind == GameMode::Kind::Daily)
        daily_ = d.DailyPractice(mode.day) ? Daily::Practice : Daily::Scored;
    d.PlayerPlayedCounter(DataContainer::Added(d.PlayerPlayedCounter(), 1));
    d.Save2ValuesChanged();
    SetUiElementsAmounts();
    if (d.ShowAds()) {
        AdNetwork& ads = AdNetwork::Get();
        ads.LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom);
        bannerLoaded_ = ads.onBannerLoaded.Connect([] { AdNetwork::Get().DisplayBanner(); });
        bannerFailed_ = ads.onBannerLoadFailed.Connect(
            [](AdError) { AdNetwork::Get().LoadBanner(BannerSize::AdaptiveSmart, BannerPosition::Bottom); });
    }
    leavingId_ = Engine::Current().Module<AppLifecycle>().onLeaving.Connect([self = Ref<GameManager>(this)] {
        if (GameManager* gm = self.Get()) gm->Current_onLeaving();
    });
}

void GameManager::OnDestroy() {
    if (leavingId_)
        if (Engine* e = Engine::TryCurrent()) e->Module<AppLifecycle>().onLeaving.Disconnect(leavingId_);
    AdNetwork& ads = AdNetwork::Get();
    if (bannerLoaded_) ads.onBannerLoaded.Disconnect(bannerLoaded_);
    if (bannerFailed_) ads.onBannerLoadFailed.Disconnect(bannerFailed_);
}

void GameManager::ShowGameOver(GameObject& panel) {
    DataContainer& d = *DataContainer::instance;
    if (!d.Sound())
        for (AudioSource* a : panel.GetComponentsInChildren<AudioSource>(true)) a->playOnAwake = false;
    panel.SetActive(true);
    if (auto* tally = panel.GetComponent<GameOverHandeler>())
        tally->StartCoroutine(tally->CountScore(score, shell));
}

void GameManager::Current_onGameoverActivated() {
    GameEvents::current->onGameoverActivated -=
        GameEvents::Handler(this, &GameManager::Current_onGameoverActivated);
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Bubble")) Destroy(*b);
    CollectShellsInFlight();
    over_ = true;
    DataContainer& d = *DataContainer::instance;
    const int shellsBefore = d.ShellAmount();
    const bool best = RecordResults();
    if (GameObject* p = (best ? gameoverBest : gameoverNormal).Get()) ShowGameOver(*p);
    SaveResults(shellsBefore);
    SaveDaily();
    Trace::Event("game_end", {{"score", score},
                              {"shell", shell},
                              {"best", d.PlayerHighScore()},
                              {"panel", best ? "best" : "normal"}});
    onGameEnded.Emit(*this);
}

void GameManager::CollectShellsInFlight() {
    // Shells still on their way would reach the counter after the results are stored (a burst just
    // above the floor, or long frames stretching the flight past the ceiling's 1.5 s): they land now.
    for (Collectable* c : Engine::Current().FindObjectsOfType<Collectable>()) c->Collect();
}

bool GameManager::RecordResults() {
    DataContainer& d = *DataContainer::instance;
    if (bestBefore_ < 0) bestBefore_ = d.PlayerHighScore();
    d.PlayerLastScore(score);
    d.ShellAmount(DataContainer::Added(d.ShellAmount(), shell - shellStored_));
    shellStored_ = shell;
    const bool best = score > bestBefore_;
    if (score > d.PlayerHighScore()) d.PlayerHighScore(score);
    return best;
}

void GameManager::SaveResults(int shellsBefore) {
    PlayingObject game;
    game.score = score;
    game.shell = shell;
    game.credited = shellStored_;
    game.ended = over_;
    DataContainer::instance->SaveGameResults(game, shellsBefore);
}

void GameManager::SaveDaily() {
    if (daily_ != Daily::Scored || !DataContainer::instance) return;
    const std::uint32_t day = GameMode::Current().day;
    DataContainer::instance->SaveDailyResult(day, score);
    Trace::Event("daily_result", {{"day", day}, {"score", score}});
}

void GameManager::Current_onGeneratBubble() {
    if (over_ || !DataContainer::instance) return;
    PlayingObject game;
    game.score = score;
    game.shell = shell;
    game.credited = shellStored_;
    DataContainer::instance->SavePlaying(game);
}

void GameManager::Current_onLeaving() {
    if (over_ || !DataContainer::instance) return; // a finished game is stored already
    CollectShellsInFlight();
    const int shellsBefore = DataContainer::instance->ShellAmount();
    RecordResults();
    SaveResults(shellsBefore);
    SaveDaily();
    Trace::Event("game_left", {{"score", score}, {"shell", shell}});
}

} // namespace tp
