#include "game/flow/GameOverHandeler.hpp"

#include "game/core/Trace.hpp"

#include <string>

namespace tp {

Routine GameOverHandeler::CountScore(int amount, int shellAmount) {
    co_await Wait{1};
    if (GameObject* o = _1.Get()) o->SetActive(true);
    if (GameObject* o = _2.Get()) o->SetActive(true);
    std::int32_t i = 0;
    float t = 0.01f;
    while (i <= amount) {
        if (Text* s = Score.Get()) s->text = std::to_string(i);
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
        if (Text* s = Shell.Get()) s->text = std::to_string(i);
        co_await Wait{t};
        i += 1;
        t += 0.00003f;
    }
    if (Button* b = backButton.Get()) b->interactable = true;
    done = true;
    Trace::Event("tally_done", {{"panel", gameObject().name},
                                {"score", Score ? Score->text : ""},
                                {"shell", Shell ? Shell->text : ""}});
}

} // namespace tp
