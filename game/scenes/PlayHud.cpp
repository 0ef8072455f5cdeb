#include "game/scenes/PlayHud.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/WidgetBuilder.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/assets/Audio.hpp"
#include "game/ball/AanchorAimPositions.hpp"
#include "game/ball/AimHint.hpp"
#include "game/ball/AnchorButtonEnabler.hpp"
#include "game/ball/AnchorRelease.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/BottomWall.hpp"
#include "game/ball/CameraCalibrator.hpp"
#include "game/ball/FireBallButtonEnabler.hpp"
#include "game/ball/IngameButtons.hpp"
#include "game/ball/PowerUpReadyWatcher.hpp"
#include "game/ball/ScreenCover.hpp"
#include "game/ball/TopFrame.hpp"
#include "game/ball/TouchColliderFitter.hpp"
#include "game/core/ScreenOnly.hpp"
#include "game/flow/DoubleScoreBadge.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/GameOverHandeler.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/PlayAgain.hpp"
#include "game/flow/SceneLoaderPlayScene.hpp"
#include "game/flow/SceneLoaderUii.hpp"
#include "game/scenes/AnimationsBall.hpp"
#include "game/scenes/AnimationsScreens.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/PlayField.hpp"
#include "game/share/GameOverResults.hpp"
#include "game/share/GameOverShare.hpp"

#include <algorithm>
#include <string>
#include <tuple>

namespace tp {

namespace {

// Layout of the interface, in pixels of the 1080 x 1920 reference canvas, measured from its top edge.
namespace hud {
constexpr float kBandHeight = 240;            // the top band
constexpr float kFieldBelow = kHudFieldBelow; // the camera's fit starts the field here
constexpr Vec2 kShellIcon{54, 96};            // on the shell receiver (viewport 0.05, 0.95), where shells fly
constexpr float kShellIconSize = 72;
// From the band's top centre, either side of the score: the "TouchCollider" box, centred, covers both and
// nothing else. The markers appear well below the band, so the lifted finger never lands on one.
// Seven things share the band's width: the shell pill, the anchor button with its badge, the score, the
// fireball button with its badge and the stock pill, about 20 px apart on a 1080-wide canvas.
constexpr Vec2 kAnchorButton{-236, 112};
constexpr Vec2 kFireBallButton{236, 112};
// The smallest comfortable tap target (48 dp), and a tenth more: keeping the banner's strip clear scales
// the canvas down by up to 8 % on a 16:9 screen.
constexpr float kPowerButtonSize = menu::kFingerSize * 1.1f;
// The score is the number a player looks for: the band's biggest, clear of the screen's top edge. Its
// pulse runs on the font size (51 at rest, 70 at a burst), so the number is scaled up as a whole.
constexpr Vec2 kScore{540, 66}; // the waiting ball sits below the band
constexpr Vec2 kScorePillSize{232, 112};
constexpr float kScoreScale = 1.6f;
constexpr Vec2 kShellPill{96, 96};
constexpr Vec2 kShellPillSize{180, 104};
constexpr float kShellTextX = 96; // left edge of the count, just right of the icon
constexpr Vec2 kStockPill{983, 78};
constexpr Vec2 kStockPillSize{182, 140};
constexpr float kScoreRestSize = 51; // the size a pulse ends on
constexpr float kStockColumn = 984;  // numbers start just right of it
constexpr float kBestY = 50;
constexpr float kPearlsY = 108;
constexpr float kStockSize = 40;
constexpr Vec2 kX2Badge{650, 28}; // on the score pill's top right corner, clear of the fireball button
constexpr float kX2BadgeSize = 76;
constexpr Vec2 kPausePanel{900, 900};
constexpr Vec2 kPauseButton{600, 170}; // wider than the back button: the two words of "END GAME"
// The game-over panel: its top edge where it always was, grown downwards by a row for Play again, the
// widest button at the bottom, nearest the thumb; the rows above keep their places on the screen.
constexpr float kPanelGrowth = 200;
constexpr Vec2 kPanelSize{900, 1120 + kPanelGrowth};
constexpr float kPanelY = 40 - kPanelGrowth / 2;
constexpr float kScoreRowY = 150 + kPanelGrowth / 2; // from the panel's centre
constexpr float kShellRowY = -130 + kPanelGrowth / 2;
// Share on the left once the tally is over, Back on the right, with a gap a finger tells apart; the note a
// desktop share leaves sits between them and the shells. Play again spans both, below them.
constexpr Vec2 kPanelButton{400, 170};
constexpr float kPanelButtonX = 215;
constexpr float kPanelButtonY = 150 + kPanelGrowth; // from the panel's bottom edge
constexpr float kShareNoteY = 295 + kPanelGrowth;
constexpr Vec2 kPlayAgainButton{830, 170};
constexpr float kPlayAgainY = 150;
// A challenge answered: the two scores side by side in the score's row, each over its verified mark.
constexpr float kSideColumnX = 210;
constexpr Vec2 kSideColumnCaption{390, 70};
constexpr float kSideScoreY = -30;
constexpr Vec2 kSideScore{390, 160};
constexpr float kSideScoreSize = 120;
constexpr float kSideMarkY = -128;
constexpr Vec2 kSideMark{390, 50};
// The lesson's words sit just above the screen's middle: below the finger's drag, above the rows.
constexpr float kHintCaptionY = 120;
constexpr Vec2 kHintCaptionSize{860, 130};
constexpr int kHintDots = 8;
// A power-up notice hangs under the waiting ball, near the button pressed, in the field's open water.
constexpr float kNoticeY = 480;
constexpr Vec2 kNoticeSize{900, 110};
} // namespace hud

// Scene values of the play field that the interface adds.
namespace field {
// World units: a shell flying at it is caught within a finger's width; tall enough to reach the flight's
// end, 0.03 of the view's height below its centre (5.9 on the tallest view, 9:21 with a banner).
constexpr Vec2 kShellReceiver{8, 14};
constexpr Vec2 kMarkerBox{10, 10};     // world units: a marker's tap area (its ring is 9 across), about 50 dp
constexpr int kBackgroundOrder = -100; // behind everything of the field
} // namespace field

const Color kDim{0.02f, 0.06f, 0.12f, 0.62f};

using menu::kAbyss;
using menu::kFoam;
using menu::kGold;
using menu::kWhite;
using menu::Stretch;
using menu::Widget;
// Pictures of sprites as they are (the menus take interface copies of the field's sprites).
using ui::AddImage;
using ui::AddText;
using ui::Presses;

/// A widget placed from the canvas's top-left corner on the 1080-wide reference, y measured downwards.
/// `side` is the point of the top edge it keeps to on a wider canvas (0 left, 0.5 centre, 1 right), so
/// the score stays over the ball and the stock at the right edge on a tablet.
GameObject& TopWidget(Scene& s, GameObject& parent, std::string name, Vec2 fromTopLeft, Vec2 size,
                      float side = 0) {
    return Widget(s, parent, std::move(name), {side, 1}, {fromTopLeft.x - side * 1080, -fromTopLeft.y}, size);
}

struct PowerButton {
    Button* button;
    Image* icon;
    Text* count;
};

PowerButton AddPowerButton(Scene& s, GameObject& band, const char* name, Vec2 fromTopCentre, const char* icon,
                           Vec2 iconSize) {
    GameObject& o = Widget(s, band, name, {0.5f, 1}, {fromTopCentre.x, -fromTopCentre.y},
                           {hud::kPowerButtonSize, hud::kPowerButtonSize});
    AddImage(o, Sprite::Find("button_round"), kWhite, Presses::Take);
    auto& b = o.AddComponent<Button>();
    b.interactable = false; // pressable once the first row has risen and the ball is ready
    GameObject& i = Widget(s, o, "Icon", {0.5f, 0.5f}, {0, 4}, iconSize);
    Image& img = AddImage(i, Sprite::Find(icon));
    // The count sits on a small dark disc at the button's lower right.
    GameObject& badge = Widget(s, o, "Badge", {1, 0}, {-12, 14}, {64, 64});
    AddImage(badge, Sprite::Find("button_round_disabled"), kAbyss);
    GameObject& c = Widget(s, badge, "Count", {0.5f, 0.5f}, {0, 0}, {64, 64});
    Text& t = AddText(c, "0", 36, kWhite, Text::Font::Body, Text::Align::Center, Presses::Take);
    return {&b, &img, &t};
}

struct Panel {
    GameObject* root;
    GameOverHandeler* tally;
};

Panel AddGameOverPanel(Scene& s, GameObject& canvas, const char* name, bool best, GameObject& playLoader,
                       GameManager* gameManager) {
    GameObject& root = Stretch(s, canvas, name);
    // Keeps touches off the field and the band.
    AddImage(menu::Backdrop(s, root, "Dim"), nullptr, kDim, Presses::Take);
    auto& tally = root.AddComponent<GameOverHandeler>();
    auto& sound = root.AddComponent<AudioSource>();
    // The ceiling has played the game-over sound 1.5 s before: the panel brings its own.
    sound.clip = Audio::Clip(best ? "best" : "purchase");
    sound.playOnAwake = true;

    GameObject& panel = Widget(s, root, "Panel", {0.5f, 0.5f}, {0, hud::kPanelY}, hud::kPanelSize);
    AddImage(panel, Sprite::Find("panel"), kWhite, Presses::Take);
    GameObject& title = Widget(s, panel, "Title", {0.5f, 1}, {0, -150}, {820, 140});
    AddText(title, best ? "NEW BEST!" : "GAME OVER", 100, best ? kGold : kWhite, Text::Font::Display,
            Text::Align::Center, Presses::Take);
    if (best) {
        Widget(s, panel, "StarLeft", {0.5f, 1}, {-390, -60}, {110, 110}).AddComponent<Image>().sprite =
            Sprite::Find("star_lit");
        Widget(s, panel, "StarRight", {0.5f, 1}, {390, -60}, {110, 110}).AddComponent<Image>().sprite =
            Sprite::Find("star_lit");
    }

    // _1: the score, shown when the count begins.
    GameObject& scoreRow = Widget(s, panel, "ScoreRow", {0.5f, 0.5f}, {0, hud::kScoreRowY}, {820, 300});
    Text* scoreCaption = &AddText(Widget(s, scoreRow, "Caption", {0.5f, 1}, {0, -40}, {820, 70}), "SCORE", 48,
                                  kFoam, Text::Font::Body, Text::Align::Center, Presses::Take);
    GameObject& score = Widget(s, scoreRow, "Score", {0.5f, 0.5f}, {0, -40}, {820, 200});
    tally.Score = &AddText(score, "0", 170, best ? kGold : kWhite, Text::Font::Display, Text::Align::Center,
                           Presses::Take);
    scoreRow.SetActive(false);

    // _2: the shells, shown right after.
    GameObject& shellRow = Widget(s, panel, "ShellRow", {0.5f, 0.5f}, {0, hud::kShellRowY}, {820, 150});
    Widget(s, shellRow, "Icon", {0.5f, 0.5f}, {-50, 0}, {120, 120}).AddComponent<Image>().sprite =
        Sprite::Find("shell");
    GameObject& shell = Widget(s, shellRow, "Shell", {0.5f, 0.5f}, {120, 0}, {220, 130});
    tally.Shell = &AddText(shell, "0", 96, kWhite, Text::Font::Display, Text::Align::Left, Presses::Take);
    shellRow.SetActive(false);

    GameObject& back = Widget(s, panel, "BackButton", {0.5f, 0}, {hud::kPanelButtonX, hud::kPanelButtonY},
                              hud::kPanelButton);
    AddImage(back, Sprite::Find("button"), kWhite, Presses::Take);
    auto& button = back.AddComponent<Button>();
    button.interactable = false;               // pressable once the tally has shown everything
    back.transform().SetLocalScale({0, 0, 1}); // shown with the labels
    // Back to the menu, through the preloader the ceiling woke at game over.
    button.onClick.push_back([] {
        if (GameObject* loader = GameObject::Find("SceneLoaderUi"))
            if (auto* ui = loader->GetComponent<SceneLoaderUii>()) ui->LoadUiScene();
    });
    AddText(Widget(s, back, "Label", {0.5f, 0.5f}, {0, 6}, {360, 120}), "BACK", 64, kWhite,
            Text::Font::Display, Text::Align::Center, Presses::Take);

    // Share: the whole game as a link, once the tally is over.
    auto& share = root.AddComponent<GameOverShare>();
    GameObject& shareButton = Widget(s, panel, "ShareButton", {0.5f, 0},
                                     {-hud::kPanelButtonX, hud::kPanelButtonY}, hud::kPanelButton);
    AddImage(shareButton, Sprite::Find("button"), kWhite, Presses::Take);
    AddText(Widget(s, shareButton, "Label", {0.5f, 0.5f}, {0, 6}, {360, 120}), "SHARE", 64, kWhite,
            Text::Font::Display, Text::Align::Center, Presses::Take);
    shareButton.AddComponent<Button>().onClick.push_back([ref = Ref<GameOverShare>(share)] {
        if (ref) ref->Press();
    });
    GameObject& note = Widget(s, panel, "ShareNote", {0.5f, 0}, {0, hud::kShareNoteY}, {820, 80});
    share.tally = &tally;
    share.button = &shareButton;
    share.note = &AddText(note, "", 44, kFoam, Text::Font::Body, Text::Align::Center, Presses::Take);
    share.title = best ? "A new best in Tidepop: {score} points" : "A game of Tidepop: {score} points";
    share.copiedNote = "Link copied";
    share.printedNote = "Link printed"; // no clipboard (a run without a window): only on stdout
    share.copiedNoSiteNote = "Copied, without a site address";
    share.printedNoSiteNote = "Printed, without a site address";
    share.sharedNote = "Game shared";
    share.sharedPictureNote = "Game shared, with its picture";
    shareButton.SetActive(false);
    note.SetActive(false);

    // Play again: a new game at once, through the menu play button's gate, once the tally is over.
    auto& again = root.AddComponent<PlayAgain>();
    GameObject& againButton =
        Widget(s, panel, "PlayAgainButton", {0.5f, 0}, {0, hud::kPlayAgainY}, hud::kPlayAgainButton);
    AddImage(againButton, Sprite::Find("button"), kWhite, Presses::Take);
    AddText(Widget(s, againButton, "Label", {0.5f, 0.5f}, {0, 6}, {780, 120}), "PLAY AGAIN", 64, kWhite,
            Text::Font::Display, Text::Align::Center, Presses::Take);
    againButton.AddComponent<Button>().onClick.push_back([ref = Ref<PlayAgain>(again)] {
        if (ref) ref->Press();
    });
    again.tally = &tally;
    again.button = &againButton;
    again.sceneLoader = &playLoader;
    againButton.SetActive(false);

    // A daily game's or a challenge's own words; the side-by-side column of a challenge answered.
    auto& results = root.AddComponent<GameOverResults>();
    GameObject& sides = Widget(s, scoreRow, "SideBySide", {0.5f, 0.5f}, {}, {820, 300});
    sides.AddComponent<ScreenOnly>(); // words about the results: an ordinary game's state is as it was
    auto column = [&](const char* name, float x, const char* words) {
        return &AddText(Widget(s, sides, name, {0.5f, 1}, {x, -40}, hud::kSideColumnCaption), words, 48,
                        kFoam, Text::Font::Body, Text::Align::Center, Presses::Take);
    };
    column("OwnCaption", -hud::kSideColumnX, "YOU");
    column("FriendCaption", hud::kSideColumnX, "FRIEND");
    results.friendScore = &AddText(
        Widget(s, sides, "FriendScore", {0.5f, 0.5f}, {hud::kSideColumnX, hud::kSideScoreY}, hud::kSideScore),
        "0", hud::kSideScoreSize, kWhite, Text::Font::Display, Text::Align::Center, Presses::Take);
    auto mark = [&](const char* name, float x) {
        return &AddText(Widget(s, sides, name, {0.5f, 0.5f}, {x, hud::kSideMarkY}, hud::kSideMark), "", 36,
                        kFoam, Text::Font::Body, Text::Align::Center, Presses::Take);
    };
    results.ownVerified = mark("OwnVerified", -hud::kSideColumnX);
    results.friendVerified = mark("FriendVerified", hud::kSideColumnX);
    sides.SetActive(false);
    results.friendColumn = &sides;
    results.game = gameManager;
    results.share = &share;
    results.title = title.GetComponent<Text>();
    results.caption = scoreCaption;
    results.ownScore = score.GetComponent<RectTransform>();
    results.dailyTitle = "DAILY #{day}";
    results.dailyCaption = "TODAY'S RESULT";
    results.practiceCaption = "Practice: today's result stays {score}";
    results.dailyShareTitle = "Tidepop Daily #{day}: {score} points";
    results.challengeTitle = "CHALLENGE";
    results.challengeShareTitle = "My answer to a Tidepop challenge: {score} points against {friend}";
    results.verifiedText = "VERIFIED";
    results.unverifiedText = "NOT VERIFIED";
    results.verifiedColor = kFoam;
    results.unverifiedColor = menu::kDanger;
    results.sideBySidePosition = {-hud::kSideColumnX, hud::kSideScoreY};
    results.sideBySideSize = hud::kSideScore;
    results.sideBySideFontSize = hud::kSideScoreSize;

    tally._1 = &scoreRow;
    tally._2 = &shellRow;
    tally.backButton = &button;
    root.SetActive(false);
    return {&root, &tally};
}

struct PausePanel {
    GameObject* root;
    Button* resume;
    Button* end;
};

// Over everything of the play scene: a dim that keeps touches off the field, and the two choices.
PausePanel AddPausePanel(Scene& s, GameObject& canvas) {
    GameObject& root = Stretch(s, canvas, "PausePanel");
    AddImage(Stretch(s, root, "Dim"), nullptr, kDim, Presses::Take);
    GameObject& panel = Widget(s, root, "Panel", {0.5f, 0.5f}, {0, 40}, hud::kPausePanel);
    AddImage(panel, Sprite::Find("panel"), kWhite, Presses::Take);
    AddText(Widget(s, panel, "Title", {0.5f, 1}, {0, -150}, {820, 140}), "PAUSED", 100, kWhite,
            Text::Font::Display, Text::Align::Center, Presses::Take);
    auto button = [&](const char* name, float y, const char* label) -> Button& {
        GameObject& o = Widget(s, panel, name, {0.5f, 0.5f}, {0, y}, hud::kPauseButton);
        AddImage(o, Sprite::Find("button"), kWhite, Presses::Take);
        AddText(Widget(s, o, "Label", {0.5f, 0.5f}, {0, 6}, {560, 120}), label, 64, kWhite,
                Text::Font::Display, Text::Align::Center, Presses::Take);
        return o.AddComponent<Button>();
    };
    Button& resume = button("ResumeButton", 20, "RESUME");
    Button& end = button("EndGameButton", -230, "END GAME");
    root.SetActive(false);
    return {&root, &resume, &end};
}

// The first game's lesson over the waiting ball: the finger and its dots in the field, the words on the
// interface, in the open water between the ball and the rows.
void AddAimHint(Scene& s, GameObject& canvas, GameObject* ball) {
    GameObject& root = s.Create("AimHint");
    root.AddComponent<ScreenOnly>();
    auto& hint = root.AddComponent<AimHint>();
    hint.ball = ball;
    hint.tip = {0, -5.6f}; // the finger art's tip sits 5.6 units above its centre
    for (int i = 0; i < hud::kHintDots; ++i) {
        GameObject& dot = s.Create("Dot" + std::to_string(i + 1), &root);
        auto& r = dot.AddComponent<SpriteRenderer>();
        r.sprite = Sprite::Find("aim_dot");
        r.color = kGold;
        r.sortingOrder = 21; // over the ball's halo, under the finger
        hint.dots.push_back(&dot);
    }
    GameObject& finger = s.Create("Finger", &root);
    auto& fr = finger.AddComponent<SpriteRenderer>();
    fr.sprite = Sprite::Find("hint_finger");
    fr.sortingOrder = 40;
    hint.finger = &finger;
    GameObject& caption =
        Widget(s, canvas, "AimHintCaption", {0.5f, 0.5f}, {0, hud::kHintCaptionY}, hud::kHintCaptionSize);
    caption.AddComponent<ScreenOnly>();
    AddImage(caption, Sprite::Find("hud_pill"));
    AddText(Widget(s, caption, "Text", {0.5f, 0.5f}, {0, 4}, hud::kHintCaptionSize - Vec2{60, 20}),
            "Drag to aim, lift to launch", 52, kWhite, Text::Font::Body, Text::Align::Center, Presses::Take);
    hint.caption = &caption;
}

// What a power-up button with none left says when pressed, just under the band. The two share the spot:
// the one that shows sends the other away.
Animator& AddPowerUpNotice(Scene& s, GameObject& notices, const char* name, const char* text) {
    GameObject& o = Widget(s, notices, name, {0.5f, 1}, {0, -hud::kNoticeY}, hud::kNoticeSize);
    AddImage(o, Sprite::Find("hud_pill"));
    AddText(Widget(s, o, "Text", {0.5f, 0.5f}, {0, 4}, hud::kNoticeSize - Vec2{50, 20}), text, 44, kWhite,
            Text::Font::Body, Text::Align::Center, Presses::Take);
    auto& a = o.AddComponent<Animator>();
    a.runtimeAnimatorController = menu::NoticeController();
    return a;
}

} // namespace

void AddPlayHud(Scene& s, const PlayObjects& objects) {
    GameObject* ballObj = objects.ball;
    auto* ballCtl = ballObj ? ballObj->GetComponent<BallControler>() : nullptr;

    // The background, behind the rink; the game manager picks the selected one.
    GameObject& bg = s.Create("Background");
    bg.transform().SetPosition({0, 0, 1});
    auto& bgRenderer = bg.AddComponent<SpriteRenderer>();
    bgRenderer.sortingOrder = field::kBackgroundOrder;
    bgRenderer.sprite = Sprite::Find("background_1");
    bg.AddComponent<ScreenCover>(); // sized to the screen once the camera is fitted

    // The anchor markers, hidden outside an anchor round.
    GameObject& markers = s.Create("AnchorMarker");
    GameObject* marker[4];
    for (int i = 0; i < 4; ++i) {
        GameObject& m = s.Create("Marker" + std::to_string(i + 1), &markers);
        auto& r = m.AddComponent<SpriteRenderer>();
        r.sprite = Sprite::Find("anchor_marker");
        r.sortingOrder = 20;
        auto& box = m.AddComponent<BoxCollider2D>();
        box.size = field::kMarkerBox;
        box.isTrigger = true;
        m.AddComponent<AnchorRelease>();
        marker[i] = &m;
    }

    GameObject& receiver = s.Create("ShellReciever");
    receiver.tag = "ShellReciever";
    auto& receiverBox = receiver.AddComponent<BoxCollider2D>();
    receiverBox.size = field::kShellReceiver;
    receiverBox.isTrigger = true;
    receiver.AddComponent<AudioSource>().clip = Audio::Clip("shell"); // played as each shell is counted

    GameObject* touch = nullptr;
    for (auto& o : s.objects())
        if (o->name == "TouchCollider") touch = o.get();

    GameObject& placer = s.Create("AnchorAimPositions");
    auto& aim = placer.AddComponent<AanchorAimPositions>();
    aim._topWall = objects.ceiling;
    aim._1 = marker[0];
    aim._2 = marker[1];
    aim._3 = marker[2];
    aim._4 = marker[3];
    aim.shellReciveverCollider = &receiver;
    aim.touchCollider = touch;
    markers.SetActive(false);

    // The interface.
    GameObject& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>(); // a root canvas spans the screen's safe area

    // The band spans the canvas's width along its top edge.
    GameObject& band = s.Create("TopBand", &canvas);
    auto& bandRect = band.AddComponent<RectTransform>();
    bandRect.anchorMin = {0, 1};
    bandRect.anchorMax = {1, 1};
    bandRect.pivot = {0.5f, 1};
    bandRect.sizeDelta = {0, hud::kBandHeight};
    if (auto* fit = objects.camera ? objects.camera->GetComponent<CameraCalibrator>() : nullptr)
        fit->topClearance = hud::kFieldBelow;
    // The ball ignores touches on the band's buttons, and only there.
    if (touch) touch->AddComponent<TouchColliderFitter>().band = &band;
    // Dark pills under the numbers keep them readable over the light water at the surface.
    for (auto [name, at, size, side] : {std::tuple{"ShellPill", hud::kShellPill, hud::kShellPillSize, 0.0f},
                                        std::tuple{"ScorePill", hud::kScore, hud::kScorePillSize, 0.5f},
                                        std::tuple{"StockPill", hud::kStockPill, hud::kStockPillSize, 1.0f}})
        AddImage(TopWidget(s, band, name, at, size, side), Sprite::Find("hud_pill"));

    AddImage(TopWidget(s, band, "ShellIcon", hud::kShellIcon, {hud::kShellIconSize, hud::kShellIconSize}),
             Sprite::Find("shell"));
    Text& shellText =
        AddText(TopWidget(s, band, "ShellText", {hud::kShellTextX + 42, hud::kShellIcon.y}, {84, 80}), "0",
                hud::kScoreRestSize, kWhite, Text::Font::Display, Text::Align::Left, Presses::Take);

    GameObject& scoreBox =
        TopWidget(s, band, "ScoreText", hud::kScore, hud::kScorePillSize / hud::kScoreScale, 0.5f);
    scoreBox.transform().SetLocalScale({hud::kScoreScale, hud::kScoreScale, 1});
    Text& scoreText = AddText(scoreBox, "0", hud::kScoreRestSize, kWhite, Text::Font::Display,
                              Text::Align::Center, Presses::Take);
    // While the prize draw's double score is on, every burst counts 2: the badge, the prize draw's own
    // picture of the prize, says so.
    GameObject& x2 =
        TopWidget(s, band, "X2Badge", hud::kX2Badge, {hud::kX2BadgeSize, hud::kX2BadgeSize}, 0.5f);
    AddImage(x2, Sprite::Find("prize_x2"));
    x2.SetActive(false);
    band.AddComponent<DoubleScoreBadge>().badge = &x2;

    // Best score and pearls, right-aligned captions and icons before left-aligned numbers.
    AddText(TopWidget(s, band, "BestCaption", {hud::kStockColumn - 48, hud::kBestY}, {80, 56}, 1), "BEST", 30,
            kFoam, Text::Font::Body, Text::Align::Right, Presses::Take);
    Text& bestText =
        AddText(TopWidget(s, band, "BestScoreText", {hud::kStockColumn + 46, hud::kBestY}, {80, 56}, 1), "0",
                hud::kStockSize, kGold, Text::Font::Display, Text::Align::Left, Presses::Take);
    AddImage(TopWidget(s, band, "PearlIcon", {hud::kStockColumn - 30, hud::kPearlsY}, {48, 48}, 1),
             Sprite::Find("pearl"));
    Text& pearlText =
        AddText(TopWidget(s, band, "PearlText", {hud::kStockColumn + 46, hud::kPearlsY}, {80, 56}, 1), "0",
                hud::kStockSize, kWhite, Text::Font::Display, Text::Align::Left, Presses::Take);

    PowerButton anchor = AddPowerButton(s, band, "AnchorButton", hud::kAnchorButton, "anchor", {64, 80});
    // Every fifth return through the floor wiggles it, a reminder that anchors exist.
    auto& wiggle = anchor.button->gameObject().AddComponent<Animator>();
    wiggle.runtimeAnimatorController = AnchorButtonController();
    if (objects.floor)
        if (auto* floor = objects.floor->GetComponent<BottomWall>()) floor->anchor = &wiggle;
    PowerButton fire =
        AddPowerButton(s, band, "FireBallButton", hud::kFireBallButton, "fireball_1", {92, 92});

    // Under the panels, which cover them.
    AddAimHint(s, canvas, ballObj);
    GameObject& notices = Stretch(s, canvas, "PowerUpNotices");
    notices.AddComponent<ScreenOnly>();
    Animator& noAnchors = AddPowerUpNotice(s, notices, "NoAnchors", "Get anchors on the Upgrade screen");
    Animator& noFireBalls =
        AddPowerUpNotice(s, notices, "NoFireBalls", "Get fireballs on the Upgrade screen");

    // The play scene's own preloader, as the menu has one: asleep until Play again wakes it.
    GameObject& playLoader = s.Create("SceneLoaderPlayScene");
    playLoader.SetActive(false);
    playLoader.AddComponent<SceneLoaderPlayScene>();
    GameManager* manager = objects.gameManager ? objects.gameManager->GetComponent<GameManager>() : nullptr;
    Panel best = AddGameOverPanel(s, canvas, "GameOverBest", true, playLoader, manager);
    Panel normal = AddGameOverPanel(s, canvas, "GameOverNormal", false, playLoader, manager);
    PausePanel pause = AddPausePanel(s, canvas);
    // On an object that stays active: the panel itself is hidden while the game runs.
    auto& pauseMenu = s.Create("PauseMenu").AddComponent<PauseMenu>();
    pauseMenu.panel = pause.root;
    pauseMenu.topFrame = objects.ceiling ? objects.ceiling->GetComponent<TopFrame>() : nullptr;
    pauseMenu.gameManager = objects.gameManager ? objects.gameManager->GetComponent<GameManager>() : nullptr;
    pauseMenu.gameoverBest = best.root;
    pauseMenu.gameoverNormal = normal.root;
    pause.resume->onClick.push_back([menu = Ref<PauseMenu>(pauseMenu)] {
        if (menu) menu->Resume();
    });
    pause.end->onClick.push_back([menu = Ref<PauseMenu>(pauseMenu)] {
        if (menu) menu->EndGame();
    });

    // The power-ups' handlers and the binding that makes their buttons pressable again.
    GameObject& powerUps = s.Create("PowerUps");
    auto& ingame = powerUps.AddComponent<IngameButtons>();
    ingame.anchorMarker = &markers;
    ingame.ball = ballObj;
    ingame.fireBallAmount = fire.count;
    ingame.anchorAmount = anchor.count;
    auto& anchorEnabler = powerUps.AddComponent<AnchorButtonEnabler>();
    anchorEnabler.AnchorButton = anchor.button;
    auto& fireEnabler = powerUps.AddComponent<FireBallButtonEnabler>();
    fireEnabler.fireBallButton = fire.button;
    powerUps.AddComponent<PowerUpReadyWatcher>().ball = ballObj;
    Ref<IngameButtons> handlers = &ingame;
    Ref<Button> anchorButton = anchor.button;
    anchor.button->onClick.push_back([handlers, anchorButton] {
        if (IngameButtons* h = handlers.Get()) h->ActivateAnchorRound(anchorButton.Get());
    });
    fire.button->onClick.push_back([handlers] {
        if (IngameButtons* h = handlers.Get()) h->AtiveFireBall();
    });
    ingame.noAnchors = &noAnchors;
    ingame.noFireBalls = &noFireBalls;

    // The game manager's references.
    if (GameObject* gmObj = objects.gameManager) {
        auto* gm = gmObj->GetComponent<GameManager>();
        if (!gm) gm = &gmObj->AddComponent<GameManager>();
        gm->nowScore = &scoreText;
        gm->ShellAmount = &shellText;
        gm->BestScore = &bestText;
        gm->PearlAmount = &pearlText;
        gm->anchorAmount = anchor.count;
        gm->fireBallAmount = fire.count;
        gm->backgroundSprites.clear();
        for (int i = 1; i <= 12; ++i)
            gm->backgroundSprites.push_back(Sprite::Find("background_" + std::to_string(i)));
        gm->background = &bgRenderer;
        gm->fireBallLVL1 = Sprite::Find("fireball_1");
        gm->fireBallLVL2 = Sprite::Find("fireball_2");
        gm->fireBallLVL3 = Sprite::Find("fireball_3");
        gm->fireBallButton = fire.icon;
        gm->gameoverBest = best.root;
        gm->gameoverNormal = normal.root;
        if (ballCtl) gm->bounceMatterial = ballCtl->bounceMaterial;
    }
}

} // namespace tp
