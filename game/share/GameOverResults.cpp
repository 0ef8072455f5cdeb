#include "game/share/GameOverResults.hpp"

#include "game/core/ChallengeResults.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameMode.hpp"
#include "game/core/Trace.hpp"

namespace tp {
namespace {
std::string Filled(std::string text, const char* key, const std::string& value) {
    if (auto at = text.find(key); at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(key), value);
    return text;
}
void Say(const Ref<Text>& t, const std::string& text) {
    if (Text* x = t.Get()) x->text = text;
}
} // namespace

void GameOverResults::OnEnable() {
    if (GameObject* f = friendColumn.Get()) f->SetActive(false);
    const GameMode& mode = GameMode::Current();
    if (mode.kind == GameMode::Kind::Daily) {
        const GameManager* gm = game.Get();
        ShowDaily(mode.day, gm && gm->daily() == GameManager::Daily::Practice);
    } else if (mode.kind == GameMode::Kind::Challenge && ChallengeResults::Get().friendResult) {
        ShowChallenge();
    }
}

void GameOverResults::Update() {
    if (ownPending_) ShowChallenge();
}

void GameOverResults::ShowDaily(std::uint32_t day, bool practice) {
    const std::string number = std::to_string(day);
    Say(title, Filled(dailyTitle, "{day}", number));
    const DataContainer* d = DataContainer::instance.Get();
    // A practice game of a day whose result is not the stored one (a game of an earlier day) has no
    // result to name: it only says practice.
    const bool known = d && d->Daily().day == std::int64_t(day);
    std::string stays = known ? std::to_string(d->Daily().score) : "";
    Say(caption, practice ? (known ? Filled(practiceCaption, "{score}", stays) : "PRACTICE") : dailyCaption);
    if (GameOverShare* s = share.Get()) s->title = Filled(dailyShareTitle, "{day}", number);
    Trace::Event("daily_panel", {{"panel", gameObject().name}, {"day", day}, {"practice", practice}});
}

void GameOverResults::ShowChallenge() {
    const ChallengeResults& c = ChallengeResults::Get();
    if (!c.friendResult) return;
    const ChallengeResult& friendResult = *c.friendResult;
    ownPending_ = !c.ownResult;
    // Until the recorder has it, the player's own game is the one just played here: it stands as it was.
    const bool ownOk = !c.ownResult || c.ownResult->verified;
    Say(title, challengeTitle);
    Say(caption, "");
    if (RectTransform* r = ownScore.Get()) {
        r->anchoredPosition = sideBySidePosition;
        r->sizeDelta = sideBySideSize;
        if (Text* t = r->gameObject().GetComponent<Text>()) t->fontSize = sideBySideFontSize;
    }
    if (GameObject* f = friendColumn.Get()) f->SetActive(true);
    Say(friendScore, std::to_string(friendResult.score));
    for (auto [text, verified] :
         {std::pair{friendVerified, friendResult.verified}, std::pair{ownVerified, ownOk}})
        if (Text* t = text.Get()) {
            t->text = verified ? verifiedText : unverifiedText;
            t->color = verified ? verifiedColor : unverifiedColor;
        }
    if (GameOverShare* s = share.Get())
        s->title = Filled(challengeShareTitle, "{friend}", std::to_string(friendResult.score));
    if (!ownPending_)
        Trace::Event("challenge_panel", {{"panel", gameObject().name},
                                         {"friend", friendResult.score},
                                         {"friendVerified", friendResult.verified},
                                         {"ownVerified", ownOk}});
}

} // namespace tp
