#include "game/share/GameOverShare.hpp"

#include "engine/object/Engine.hpp"
#include "engine/platform/Share.hpp"
#include "game/core/Trace.hpp"
#include "game/share/GameRecorder.hpp"

namespace tp {

namespace {
const GameRecorder* Recorder() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindModule<GameRecorder>() : nullptr;
}
} // namespace

// The recorder's last game is the one this panel ends: it has stopped recording, and its score is the
// tally's (a game too long to record leaves the one before it as the last).
bool GameOverShare::Shareable() const {
    const GameRecorder* rec = Recorder();
    return rec && !rec->Recording() && !rec->LastPayload().empty() && tally && tally->Score &&
           tally->Score->text == std::to_string(rec->LastScore());
}

void GameOverShare::Update() {
    GameObject* b = button.Get();
    if (!b || b->activeSelf() || !tally || !tally->done) return;
    if (Shareable()) b->SetActive(true);
}

void GameOverShare::Press() {
    if (!Shareable()) return;
    const GameRecorder& rec = *Recorder();
    std::string text = title;
    if (auto at = text.find("{score}"); at != std::string::npos)
        text.replace(at, 7, std::to_string(rec.LastScore()));
    Share::Outcome outcome = Share::Bytes(rec.LastPayload(), text);
    Trace::Event("share", {{"panel", gameObject().name},
                           {"bytes", rec.LastPayload().size()},
                           {"outcome", Share::Name(outcome)}});
    if (outcome == Share::Outcome::Handed) {
        // The page's share finishes later; by then the panel may be gone with its scene.
        Share::SetFinishedListener([self = Ref<GameOverShare>(this)](Share::Outcome finished) {
            GameOverShare* s = self.Get();
            if (!s || !s->gameObject().activeInHierarchy() || s->NoteFor(finished, true).empty())
                return false;
            s->StopAllCoroutines();
            s->StartCoroutine(s->ShowNote(s->NoteFor(finished, true)));
            return true;
        });
        return;
    }
    if (NoteFor(outcome, false).empty()) return;
    StopAllCoroutines(); // a second press starts the note's time again
    StartCoroutine(ShowNote(NoteFor(outcome, false)));
}

std::string GameOverShare::NoteFor(Share::Outcome outcome, bool byPage) const {
    // A link made here without a site is the game alone: the player must know to put an address before it.
    // The page's links carry the page's own address.
    const GameRecorder* rec = Recorder();
    bool noSite = !byPage && rec && rec->site.empty();
#ifdef __EMSCRIPTEN__
    noSite = false;
#endif
    switch (outcome) {
    case Share::Outcome::Copied:
        return noSite ? copiedNoSiteNote : copiedNote;
    case Share::Outcome::Printed:
        return noSite ? printedNoSiteNote : printedNote;
    case Share::Outcome::Shared:
        return sharedNote;
    case Share::Outcome::SharedPicture:
        return sharedPictureNote;
    case Share::Outcome::Handed:
    case Share::Outcome::Unavailable:
        break;
    }
    return "";
}

Routine GameOverShare::ShowNote(std::string text) {
    Trace::Event("share_note", {{"panel", gameObject().name}, {"note", text}});
    if (Text* n = note.Get()) {
        n->text = std::move(text);
        n->gameObject().SetActive(true);
    }
    co_await Wait{noteSeconds};
    if (Text* n = note.Get()) n->gameObject().SetActive(false);
}

} // namespace tp
