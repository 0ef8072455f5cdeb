#include "game/share/GameOverResults.hpp"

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

std::function<std::optional<GameOverResults::Challenge>()> GameOverResults::challenge;

void GameOverResults::OnEnable() {
    if (GameObject* f = friendColumn.Get()) f->SetActive(false);
    const GameMode& mode = GameMode::Current();
    if (mode.kind == GameMode::Kind::Daily) {
        const GameManager* gm = game.Get();
        ShowDaily(mode.day, gm && gm->daily() == GameManager::Daily::Practice);
    } else if (mode.kind == GameMode::Kind::Challenge && challenge) {
        if (std::optional<Challenge> c = challenge()) ShowChallenge(*c);
    }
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

void GameOverResults::ShowChallenge(const Challenge& c) {
    Say(title, challengeTitle);
    Say(caption, "");
    if (RectTransform* r = ownScore.Get()) {
        r->anchoredPosition = sideBySidePosition;
        r->sizeDelta = sideBySideSize;
        if (Text* t = r->gameObject().GetComponent<Text>()) t->fontSize = sideBySideFontSize;
    }
    if (GameObject* f = friendColumn.Get()) f->SetActive(true);
    Say(friendScore, std::to_string(c.friendResult.score));
    for (auto [text, verified] :
         {std::pair{friendVerified, c.friendResult.verified}, std::pair{ownVerified, c.ownResult.verified}})
        if (Text* t = text.Get()) {
            t->text = verified ? verifiedText : unverifiedText;
            t->color = verified ? verifiedColor : unverifiedColor;
        }
    if (GameOverShare* s = share.Get())
        s->title = Filled(challengeShareTitle, "{friend}", std::to_string(c.friendResult.score));
    Trace::Event("challenge_panel", {{"panel", gameObject().name},
                                     {"friend", c.friendResult.score},
                                     {"friendVerified", c.friendResult.verified},
                                     {"ownVerified", c.ownResult.verified}});
}

} // namespace tp
