#include "game/flow/PauseMenu.hpp"

#include "engine/input/AppLifecycle.hpp"
#include "engine/object/Engine.hpp"
#include "game/ball/TopFrame.hpp"
#include "game/core/Trace.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/GameOverHandeler.hpp"

namespace tp {

void PauseMenu::OnEnable() {
    AppLifecycle& app = Engine::Current().Module<AppLifecycle>();
    Ref<PauseMenu> self(this);
    backId_ = app.onBack.Connect([self] {
        if (PauseMenu* p = self.Get()) p->Back();
    });
    hiddenId_ = app.onHidden.Connect([self] {
        if (PauseMenu* p = self.Get()) p->Pause();
    });
}

void PauseMenu::OnDisable() {
    if (Engine* e = Engine::TryCurrent()) {
        AppLifecycle& app = e->Module<AppLifecycle>();
        app.onBack.Disconnect(backId_);
        app.onHidden.Disconnect(hiddenId_);
        // A pause must not outlive its scene.
        if (paused_) e->SetPaused(false);
    }
    paused_ = false;
}

bool PauseMenu::Running() const {
    const GameManager* gm = gameManager.Get();
    const TopFrame* top = topFrame.Get();
    return gm && !gm->over() && top && !top->reached;
}

void PauseMenu::Pause() {
    if (paused_ || !Running()) return;
    paused_ = true;
    if (GameObject* p = panel.MustGet()) p->SetActive(true);
    Engine::Current().SetPaused(true);
    Trace::Event("pause");
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (GameObject* p = panel.MustGet()) p->SetActive(false);
    Engine::Current().SetPaused(false);
    Trace::Event("resume");
}

void PauseMenu::EndGame() {
    if (!paused_) return;
    Resume();
    Trace::Event("game_ended_by_player");
    if (TopFrame* top = topFrame.MustGet()) top->EndGame();
}

void PauseMenu::Back() {
    if (paused_) {
        Resume();
        return;
    }
    if (Running()) {
        Pause();
        return;
    }
    // After the game: the back gesture hurries the tally, and once it is done it is the panel's back button.
    for (const Ref<GameObject>& ref : {gameoverBest, gameoverNormal}) {
        GameObject* o = ref.Get();
        auto* tally = o && o->activeInHierarchy() ? o->GetComponent<GameOverHandeler>() : nullptr;
        if (!tally) continue;
        if (!tally->done)
            tally->Hurry();
        else if (Button* b = tally->backButton.MustGet())
            b->Press();
        return;
    }
}

} // namespace tp
