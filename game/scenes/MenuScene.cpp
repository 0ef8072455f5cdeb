// The menu scene: the player data store (created first, so it starts first), the advertisement object,
// the background with the play-scene preloader, the play button, the bonus button with its countdown, and
// the prize draw. The menu screens join through AddMenuScreens. Values come from MenuTuning.hpp.
#include "game/scenes/MenuScene.hpp"

#include "engine/ads/PlacementAdNetwork.hpp"
#include "engine/ads/SimulatedAdNetwork.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/assets/Audio.hpp"
#include "game/core/DataContainer.hpp"
#include "game/flow/BackGroundChanger.hpp"
#include "game/flow/BonusButtonCaption.hpp"
#include "game/flow/GoldenPearlCoolDownManager.hpp"
#include "game/flow/GoldenShitHandler.hpp"
#include "game/flow/MyAdNetworkAd.hpp"
#include "game/flow/SceneLoaderPlayScene.hpp"
#include "game/menus/BackgroundCover.hpp"
#include "game/menus/DailyEntry.hpp"
#include "game/menus/buttonSoundAndVibration.hpp"
#include "game/scenes/AnimationsMenu.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTuning.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/PlayHud.hpp"
#include "game/scenes/PlayTuning.hpp"

#include <string>

namespace tp {
namespace {

using namespace menu;

// The prize pictures are interface art; the field's own pictures are reused at interface size.
const Sprite* InterfaceCopy(const char* name, const char* of, Vec2 size) {
    if (const Sprite* s = Sprite::Find(name)) return s;
    const Sprite* src = Sprite::Find(of);
    if (!src) return nullptr;
    Sprite copy = *src;
    copy.name = name;
    copy.size = size;
    copy.units = Sprite::Units::Reference;
    copy.detail = 1;
    return Sprite::Register(std::move(copy));
}

GameObject& Picture(Scene& s, const char* name, GameObject* parent, const Sprite* sprite, Vec2 size) {
    GameObject& o = Widget(s, *parent, name, {0.5f, 0.5f}, {}, size);
    auto& img = o.AddComponent<Image>();
    img.sprite = sprite;
    img.raycastTarget = false;
    o.SetActive(false); // hidden while no prize is shown
    return o;
}

// A prize's name under its picture; it rises with it.
void Caption(Scene& s, GameObject& picture, const char* text, float below) {
    AddText(Widget(s, picture, "Caption", {0.5f, 0.5f}, {0, below}, kCaptionSize), text, kCaptionTextSize);
}

// The prize draw: three clams to pick from, and the four prize pictures above them.
GameObject& BuildPrizeDraw(Scene& s) {
    GameObject& canvas = s.Create("PrizeCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = kPrizeCanvasOrder;
    GameObject& root = Backdrop(s, canvas, "GoldenShit");
    auto& shade = root.AddComponent<Image>(); // also keeps presses off the screens below
    shade.color = {0.02f, 0.06f, 0.12f, 0.7f};
    auto& draw = root.AddComponent<GoldenShitHandler>();

    GameObject& panel = Widget(s, root, "Panel", {0.5f, 0.5f}, {}, kPanelSize);
    panel.AddComponent<Image>().sprite = Sprite::Find("panel_small");
    AddText(Widget(s, panel, "Title", {0.5f, 1}, {0, -130}, {900, 120}), "Pick a clam", kPrizeTitleSize);

    const Sprite* clam = Sprite::Find("prize_clam");
    const char* names[] = {"leftShit", "centerShit", "RightShit"};
    Ref<Button>* slots[] = {&draw.leftShit, &draw.centerShit, &draw.RightShit};
    for (int i = 0; i < 3; ++i) {
        GameObject& b =
            Widget(s, panel, names[i], {0.5f, 0.5f}, {kChoiceSpacing * float(i - 1), -40}, kChoiceSize);
        b.AddComponent<Image>().sprite = clam;
        auto& button = b.AddComponent<Button>();
        button.onClick.push_back([handler = Ref<GoldenShitHandler>(draw), at = Ref<GameObject>(b)] {
            if (handler && at) handler->GetReward(*at);
        });
        *slots[i] = &button;
    }

    // After the buttons, so a rising picture is drawn over them.
    GameObject& shell =
        Picture(s, "shell", &panel, InterfaceCopy("prize_shell", "shell", kPrizeSize), kPrizeSize);
    GameObject& amount = Widget(s, shell, "shellAmount", {0.5f, 0.5f}, {0, kAmountBelow}, kAmountSize);
    auto& amountImage = amount.AddComponent<Image>();
    amountImage.raycastTarget = false;
    draw.shell = &shell;
    draw.shellAmount = &amountImage;
    for (std::size_t k = 0; k < GoldenShitHandler::kShellPrizes.size(); ++k)
        draw.shellAmounts[k] = Sprite::Find("amount_" + std::to_string(GoldenShitHandler::kShellPrizes[k]));
    draw.x2Score = &Picture(s, "x2Score", &panel, Sprite::Find("prize_x2"), kPrizeSize);
    draw.fireBall = &Picture(s, "fireBall", &panel, InterfaceCopy("prize_fireball", "fireball_1", kPrizeSize),
                             kPrizeSize);
    draw.anchor =
        &Picture(s, "anchor", &panel, InterfaceCopy("prize_anchor", "anchor", kPrizeSize), kPrizeSize);
    Caption(s, shell, "SHELLS", kShellCaptionBelow);
    Caption(s, *draw.x2Score, "DOUBLE SCORE", kCaptionBelow);
    Caption(s, *draw.fireBall, "FIREBALL", kCaptionBelow);
    Caption(s, *draw.anchor, "ANCHOR", kCaptionBelow);

    root.SetActive(false); // opened by the bonus button's reward
    return root;
}

} // namespace

void BuildMenuScene(Scene& s) {
    // First, so it starts before every other behaviour of the scene and they find the player's data loaded.
    GameObject& store = s.Create("DataContainer");
    store.AddComponent<DataContainer>();

    s.Create("MyAdNetworkAdObj").AddComponent<MyAdNetworkAd>();

    GameObject& camObj = s.Create("Main Camera");
    camObj.tag = "MainCamera";
    camObj.transform().SetLocalPosition({0, 0, kCameraZ});
    camObj.AddComponent<Camera>().orthographicSize = kCameraHalfHeight;

    GameObject& loader = s.Create("SceneLoaderPlayScene");
    auto& preload = loader.AddComponent<SceneLoaderPlayScene>();
    // The play scene's first frames: the field, the ball and its aim, the power-ups, the bubbles of the
    // first rows. Its interface shares the menu's pictures.
    for (int i = 1; i <= 12; ++i)
        preload.backgrounds.push_back(Sprite::Find("background_" + std::to_string(i)));
    for (const char* name :
         {"rink", "ball", "aim_dot", "hint_finger", "shell", "pearl", "anchor", "fireball_1"})
        preload.paintAhead.push_back(Sprite::Find(name));
    for (int n = 1; n <= 9; ++n) preload.paintAhead.push_back(Sprite::Find("bubble_" + std::to_string(n)));
    preload.playField = {play::kRinkWidth, play::kRinkTop - play::kRinkBottom};
    preload.playTopClearance = kHudFieldBelow;
    preload.atlasesAhead = true;
    preload.soundsAhead.push_back(Audio::Clip("click")); // the buttons', the play button's first of all
    loader.SetActive(false);                             // woken 0.1 s into the scene

    GameObject& background = s.Create("Background");
    auto& backSprite = background.AddComponent<SpriteRenderer>();
    backSprite.sprite = Sprite::Find("background_1");
    backSprite.sortingOrder = -10;
    background.AddComponent<BackGroundChanger>().sceneLoaderGameobject = &loader;
    background.AddComponent<BackgroundCover>(); // no bars beside it on screens wider than 9:16

    GameObject& feedback = s.Create("ButtonSound");
    feedback.AddComponent<AudioSource>().clip = Audio::Clip("click");
    auto& buttonSound = feedback.AddComponent<buttonSoundAndVibration>();

    GameObject& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& main = Stretch(s, canvas, "MainPanel");

    AddText(Widget(s, main, "Title", {0.5f, 1}, kTitlePos, {1000, 220}), "Tidepop", kTitleSize);

    GameObject& play = Widget(s, main, "PlayButton", {0.5f, 0}, kPlayPos, kPlaySize);
    play.AddComponent<Image>().sprite = Sprite::Find("button");
    play.AddComponent<Button>().onClick.push_back([fb = Ref<buttonSoundAndVibration>(buttonSound)] {
        if (!fb) return;
        fb->VibrateAndSound();
        fb->PlayTheAd();
    });
    AddText(Stretch(s, play, "Label"), "Play", kPlayTextSize);

    // The daily game: above the bonus, the day's number on the button and the player's result under it.
    GameObject& daily = Widget(s, main, "DailyButton", {0.5f, 0}, kDailyPos, kDailySize);
    daily.AddComponent<Image>().sprite = Sprite::Find("button");
    auto& dailyEntry = main.AddComponent<DailyEntry>();
    daily.AddComponent<Button>().onClick.push_back([entry = Ref<DailyEntry>(dailyEntry)] {
        if (entry) entry->Press();
    });
    dailyEntry.button = &daily;
    dailyEntry.label =
        &AddText(Widget(s, daily, "Label", {0.5f, 0.5f}, {0, 6}, kDailyLabelSize), "", kDailyTextSize);
    dailyEntry.result = &AddText(Widget(s, main, "DailyResult", {0.5f, 0}, kDailyResultPos, kDailyResultSize),
                                 "", kDailyResultTextSize, kWhite, Text::Font::Body);
    dailyEntry.labelText = "Daily #{day}";
    dailyEntry.playedText = "Today's result: {score}";
    dailyEntry.openText = "Today's game, the same for everyone";

    // The bonus button: a golden pearl between two rings, its countdown underneath.
    GameObject& bonus = Widget(s, main, "BonusButton", {0.5f, 0}, kBonusPos, kBonusSize);
    bonus.AddComponent<Image>().sprite = Sprite::Find("button_round");
    auto& bonusButton = bonus.AddComponent<Button>();
    bonusButton.interactable = false; // made pressable once a video is ready
    bonus.AddComponent<Animator>().runtimeAnimatorController = BonusButtonController();
    auto& cooldown = bonus.AddComponent<GoldenPearlCoolDownManager>();
    GameObject& icon = Stretch(s, bonus, "Icon");
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.sprite = Sprite::Find("icon_bonus");
    iconImage.raycastTarget = false;
    GameObject& back = Stretch(s, bonus, "BackImage");
    auto& backImage = back.AddComponent<Image>();
    backImage.sprite = Sprite::Find("ring_back");
    backImage.fillMethod = Image::FillMethod::Radial360;
    backImage.raycastTarget = false;
    GameObject& fill = Stretch(s, bonus, "FillImage");
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.sprite = Sprite::Find("ring_fill");
    fillImage.fillMethod = Image::FillMethod::Radial360;
    fillImage.raycastTarget = false;
    GameObject& textObj = Widget(s, bonus, "TextCD", {0.5f, 0.5f}, kBonusTextPos, {400, 80});
    auto& text = AddText(textObj, "", kBonusTextSize);
    cooldown.textCD = &text;
    // What the button offers, or how long until it does, above the countdown.
    auto& caption = bonus.AddComponent<BonusButtonCaption>();
    caption.caption =
        &AddText(Widget(s, bonus, "BonusCaption", {0.5f, 0.5f}, kBonusCaptionPos, kBonusCaptionSize), "",
                 kBonusCaptionTextSize, kWhite, Text::Font::Body);
    caption.cooldown = &cooldown;
    cooldown.fillImage = &fillImage;
    cooldown.backImage = &backImage;
    bonusButton.onClick.push_back(
        [fb = Ref<buttonSoundAndVibration>(buttonSound), cd = Ref<GoldenPearlCoolDownManager>(cooldown)] {
            if (fb) fb->VibrateAndSound();
            if (cd) cd->ShowRewardedVideo();
        });

    GameObject& prizeDraw = BuildPrizeDraw(s);
    cooldown.reward = &prizeDraw;

    MenuObjects objects;
    objects.canvas = &canvas;
    objects.mainPanel = &main;
    objects.background = &background;
    objects.camera = &camObj;
    objects.dataContainer = &store;
    objects.prizeDraw = &prizeDraw;
    objects.buttonSound = &buttonSound;
    AddMenuScreens(s, objects);
}

void InstallAdNetwork(std::optional<double> interstitialInterval) {
    // A web page built with a publisher id brings the real network; everywhere else the simulated one.
    if (auto page = PagePlacements()) {
        auto network = std::make_unique<PlacementAdNetwork>(std::move(page));
        if (interstitialInterval) network->settings.interstitialIntervalSeconds = *interstitialInterval;
        AdNetwork::Set(std::move(network));
        return;
    }
    InstallSimulatedAdNetwork(interstitialInterval);
}

void InstallSimulatedAdNetwork(std::optional<double> interstitialInterval) {
    auto network = std::make_unique<SimulatedAdNetwork>();
    if (interstitialInterval) network->settings.interstitialIntervalSeconds = *interstitialInterval;
    network->look.panel = Sprite::Find("panel");
    network->look.button = Sprite::Find("button");
    AdNetwork::Set(std::move(network));
}

} // namespace tp
