#include "game/flow/GameOverHandeler.hpp"

#include "engine/input/Input.hpp"
#include "game/core/Trace.hpp"

#include <string>

namespace tp {

Routine GameOverHandeler::CountScore(int amount, int shellAmount) {
    scoreTarget_ = amount, shellTarget_ = shellAmount;
    counting_ = true;
    co_await Wait{1};
    ShowRows();
    std::int32_t i = 0;
    float t = 0.01f;
    while (i <= amount) {
        if (Text* s = Score.MustGet()) s->text = std::to_string(i);
        co_await Wait{t};
        i += 1;
        t += 0.00003f;
    }
    StartCoroutine(CountShell(shellAmount));
}

Routine GameOverHandeler::CountShell(int amount) {
    std::int32_t i = 0;
    float t = 0.01f;
    while (i <= amount) {
        if (Text* s = Shell.MustGet()) s->text = std::to_string(i);
        co_await Wait{t};
        i += 1;
        t += 0.00003f;
    }
    Finish();
}

void GameOverHandeler::ShowRows() {
    if (GameObject* o = _1.Get()) o->SetActive(true);
    if (GameObject* o = _2.Get()) o->SetActive(true);
    if (Button* b = backButton.MustGet()) b->gameObject().transform().SetLocalScale({1, 1, 1});
}

void GameOverHandeler::Finish() {
    counting_ = false;
    if (Button* b = backButton.MustGet()) b->interactable = true;
    done = true;
    Trace::Event("tally_done", {{"panel", gameObject().name},
                                {"score", Score ? Score->text : ""},
                                {"shell", Shell ? Shell->text : ""}});
}

void GameOverHandeler::Hurry() {
    if (!counting_) return;
    StopAllCoroutines();
    ShowRows();
    // A negative target is never shown by its count either.
    if (Text* s = Score.Get(); s && scoreTarget_ >= 0) s->text = std::to_string(scoreTarget_);
    if (Text* s = Shell.Get(); s && shellTarget_ >= 0) s->text = std::to_string(shellTarget_);
    Trace::Event("tally_hurried", {{"panel", gameObject().name}});
    Finish();
}

void GameOverHandeler::Update() {
    if (!counting_) {
        tapBegan_ = false;
        return;
    }
    if (Input::touchCount() == 0) return;
    // Only a touch that went down on the shown panel: a finger still down from the last shot is not a tap.
    TouchPhase phase = Input::GetTouch(0).phase;
    if (phase == TouchPhase::Began)
        tapBegan_ = true;
    else if (phase == TouchPhase::Ended && tapBegan_)
        Hurry();
}

} // namespace tp
