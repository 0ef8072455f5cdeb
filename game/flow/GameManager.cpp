#include "game/flow/GameManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/platform/AdNetwork.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"
#include "game/field/ShellHandler.hpp"
#include "game/flow/GameOverHandeler.hpp"

#include <string>

namespace tp {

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
    if (Text* t = nowScore.Get()) t->text = std::to_string(score);
    StartCoroutine(TapEffect(nowScore));
}

void GameManager::RefreshUiShell() {
    if (Text* t = ShellAmount.Get()) t->text = std::to_string(shell);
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
    if (Text* t = BestScore.Get()) t->text = std::to_string(d.PlayerHighScore());
    if (Text* t = PearlAmount.Get()) t->text = std::to_string(d.PearlAmount());
    if (Text* t = anchorAmount.Get()) t->text = std::to_string(d.AnchorAmount());
    if (Text* t = fireBallAmount.Get()) t->text = std::to_string(d.FireBallAmount());
    if (Image* b = fireBallButton.Get()) {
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
    DataContainer& d = *DataContainer::instance;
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
}

void GameManager::OnDestroy() {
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
    // Shells still on their way would reach the counter after the results are stored (a burst just
    // above the floor, or long frames stretching the flight past the ceiling's 1.5 s): they land now.
    for (ShellHandler* s : Engine::Current().FindObjectsOfType<ShellHandler>()) s->Collect();
    DataContainer& d = *DataContainer::instance;
    d.PlayerLastScore(score);
    d.ShellAmount(DataContainer::Added(d.ShellAmount(), shell));
    const bool best = score > d.PlayerHighScore();
    if (best) {
        d.PlayerHighScore(score);
        if (GameObject* p = gameoverBest.Get()) ShowGameOver(*p);
    } else {
        if (GameObject* p = gameoverNormal.Get()) ShowGameOver(*p);
    }
    d.Save1ValuesChanged();
    d.Save2ValuesChanged();
    Trace::Event("game_end", {{"score", score},
                              {"shell", shell},
                              {"best", d.PlayerHighScore()},
                              {"panel", best ? "best" : "normal"}});
}

} // namespace tp
