#include "game/scenes/ReplayOverlay.hpp"

#include "game/scenes/MenuWidgets.hpp"

#include <string>

namespace tp {
namespace {

using namespace menu;

// Above every canvas of the game (its pause and game-over panels included), in the banner's strip too.
constexpr int kOverlayOrder = 30000;
// The bar sits on the safe area's bottom edge, where a replay's banner strip (kept clear, never filled)
// usually is; 170 high, so each control is a finger's size.
constexpr Vec2 kBar{1080, 170};
constexpr float kPauseSize = 150;
constexpr Vec2 kSpeedButton{140, 130};
constexpr float kSpeedGap = 160;   // between the speed buttons' centres
constexpr float kLastSpeedX = 450; // the last speed button's centre, right of the bar's centre line
constexpr float kTitleX = -235;    // the word REPLAY, between the pause button and the speeds
const Color kBarColor{0.02f, 0.06f, 0.12f, 0.85f};
const Color kDimColor{0.02f, 0.06f, 0.12f, 0.62f};
constexpr Vec2 kPanel{940, 1080};
// A verdict's card, from the foot of the safe area, below the game-over panel's lower edge, so the two
// never overlap.
constexpr Vec2 kVerdictCard{940, 500};
constexpr float kVerdictFoot = 14;
// The recorded game-over panel above it (1320 high, centred): at 0.66 and 60 above the middle its foot is
// 584 above the canvas's foot, clear of the card's top (514) on the 1920-high canvas, more on taller ones.
constexpr float kRecordedPanelScale = 0.66f;
constexpr float kRecordedPanelY = 60;
// A reason is a sentence: it wraps at this many characters a line, at a space (the stock's smaller
// letters take more).
constexpr std::size_t kReasonLine = 34, kStockLine = 48;

std::string Wrapped(std::string text, std::size_t width = kReasonLine) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A'); // a sentence
    std::string out, line;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out + line;
}

} // namespace

void ReplayOverlay::ShowSpeed(int speed) {
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
        if (speedLabels[i]) speedLabels[i]->color = kSpeeds[i] == speed ? kGold : kFoam;
}

void ReplayOverlay::ShowPaused(bool paused) {
    if (pauseLabel) pauseLabel->gameObject().SetActive(!paused);
    if (pauseIcon) pauseIcon->SetActive(paused);
}

void ReplayOverlay::ShowVerdict(int finalScore, bool verified, const std::string& why,
                                const std::string& startingStock) {
    if (bar) bar->SetActive(false);
    if (!panel) return;
    title->text = "FINAL SCORE " + std::to_string(finalScore);
    score->text = std::to_string(finalScore);
    verdict->text = verified ? "VERIFIED" : "NOT VERIFIED";
    verdict->color = verified ? kGold : kDanger;
    // Verified says these touches, from this start, reach this end; the start itself is the link's word.
    reason->text = verified ? "These touches, from this start, reach this end." : Wrapped(why);
    stock->text = Wrapped("started with " + startingStock, kStockLine);
    stock->gameObject().SetActive(true);
    // The low card: the final score in its title, the verdict, the reason, the stock and the way out, top to
    // bottom.
    if (auto* r = card ? card->GetComponent<RectTransform>() : nullptr) {
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0};
        r->anchoredPosition = {0, kVerdictFoot};
        r->sizeDelta = kVerdictCard;
    }
    auto place = [](Component* c, float fromTop, Vec2 size, float fontSize) {
        if (!c) return;
        if (auto* r = c->gameObject().GetComponent<RectTransform>()) {
            r->anchoredPosition = {0, -fromTop};
            r->sizeDelta = size;
        }
        if (auto* t = dynamic_cast<Text*>(c)) t->fontSize = fontSize;
    };
    place(title, 60, {860, 76}, 56);
    place(verdict, 134, {860, 86}, 76);
    place(reason, 210, {860, 70}, 36);
    place(stock, 280, {860, 70}, 30);
    score->gameObject().SetActive(false);
    if (leave)
        if (auto* r = leave->gameObject().GetComponent<RectTransform>()) {
            r->anchoredPosition = {0, 84};
            r->sizeDelta = {560, 124};
            if (GameObject* label = leave->gameObject().FindChild("Label"))
                if (auto* lr = label->GetComponent<RectTransform>()) lr->sizeDelta = {520, 100};
        }
    if (dim) dim->SetActive(false);
    // The recorded game-over panel, grown by its Play again row, would reach below the card's top: it stays
    // in view above the card, lifted and smaller (the game is over and its end state already checked).
    for (const char* name : {"GameOverNormal", "GameOverBest"})
        if (GameObject* o = GameObject::Find(name))
            if (GameObject* p = o->FindChild("Panel"))
                if (auto* r = p->GetComponent<RectTransform>()) {
                    p->transform().SetLocalScale({kRecordedPanelScale, kRecordedPanelScale, 1});
                    r->anchoredPosition.y = kRecordedPanelY;
                }
    panel->SetActive(true);
}

void ReplayOverlay::ShowRefusal(const std::string& why) {
    if (bar) bar->SetActive(false);
    if (!panel) return;
    title->text = "CAN'T PLAY THIS LINK";
    score->gameObject().SetActive(false);
    verdict->text = "";
    reason->text = Wrapped(why);
    stock->gameObject().SetActive(false);
    panel->SetActive(true);
}

ReplayOverlay BuildReplayOverlay(Scene& s) {
    ReplayOverlay o;
    GameObject& root = s.Create("ReplayOverlay");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kOverlayOrder;
    canvas.overBannerStrip = true;

    GameObject& bar = Widget(s, root, "ReplayBar", {0.5f, 0}, {0, kBar.y / 2}, kBar);
    bar.GetComponent<RectTransform>()->anchorMin = {0, 0};
    bar.GetComponent<RectTransform>()->anchorMax = {1, 0};
    bar.GetComponent<RectTransform>()->sizeDelta = {0, kBar.y};
    AddImage(bar, "", kBarColor, Presses::Take);
    o.bar = &bar;
    GameObject& pause =
        Widget(s, bar, "ReplayPause", {0, 0.5f}, {30 + kPauseSize / 2, 0}, {kPauseSize, kPauseSize});
    AddImage(pause, "button_round", kWhite, Presses::Take);
    o.pause = &pause.AddComponent<Button>();
    o.pauseLabel = &Label(s, pause, "Label", {0.5f, 0.5f}, {0, 4}, {100, 100}, "II", 70);
    o.pauseIcon = &Picture(s, pause, "Icon", {0.5f, 0.5f}, {4, 4}, {kPauseSize * 0.55f, kPauseSize * 0.55f},
                           "icon_play")
                       .gameObject();
    Label(s, bar, "ReplayTitle", {0.5f, 0.5f}, {kTitleX, 0}, {230, 90}, "REPLAY", 56, kFoam);
    for (std::size_t i = 0; i < ReplayOverlay::kSpeeds.size(); ++i) {
        std::string name = std::to_string(ReplayOverlay::kSpeeds[i]) + "x";
        GameObject& b =
            Widget(s, bar, "ReplaySpeed" + name, {0.5f, 0.5f},
                   {kLastSpeedX - kSpeedGap * float(ReplayOverlay::kSpeeds.size() - 1 - i), 0}, kSpeedButton);
        AddImage(b, "button", kWhite, Presses::Take);
        o.speeds[i] = &b.AddComponent<Button>();
        o.speedLabels[i] = &Label(s, b, "Label", {0.5f, 0.5f}, {0, 4}, {120, 90}, name, 56);
    }

    GameObject& end = Stretch(s, root, "ReplayEnd");
    GameObject& dim = Stretch(s, end, "Dim");
    AddImage(dim, "", kDimColor, Presses::Take);
    o.dim = &dim;
    GameObject& panel = Widget(s, end, "Panel", {0.5f, 0.5f}, {0, 0}, kPanel);
    o.card = &panel;
    AddImage(panel, "panel", kWhite, Presses::Take);
    o.title = &Label(s, panel, "Title", {0.5f, 1}, {0, -130}, {860, 130}, "", 80);
    o.score = &Label(s, panel, "Score", {0.5f, 1}, {0, -300}, {800, 190}, "", 170, kGold);
    o.verdict = &Label(s, panel, "Verdict", {0.5f, 1}, {0, -470}, {860, 120}, "", 90);
    o.reason = &Label(s, panel, "Reason", {0.5f, 1}, {0, -640}, {840, 200}, "", 44, kFoam, Text::Font::Body);
    o.stock = &Label(s, panel, "Stock", {0.5f, 1}, {0, -785}, {860, 90}, "", 36, kGold, Text::Font::Body);
    o.leave =
        &PillButton(s, panel, "PlayTidepop", {0.5f, 0}, {0, 150}, {620, 170}, "PLAY TIDEPOP", 64, nullptr);
    o.panel = &end;
    end.SetActive(false);
    o.ShowSpeed(1);
    o.ShowPaused(false);
    return o;
}

} // namespace tp
