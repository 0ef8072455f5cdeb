// The upgrade screen: the fireball's look and level, the star row with the next star's price, the single
// fireball and anchor for sale, and the level-up panel.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/assets/Audio.hpp"
#include "game/menus/AnimatorRewind.hpp"
#include "game/menus/CheckForSound.hpp"
#include "game/menus/FireBallUpgradePanelDisabler.hpp"
#include "game/menus/Upgrade.hpp"
#include "game/scenes/AnimationsScreens.hpp"
#include "game/scenes/MenuScreenParts.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/ScreensTuning.hpp"

#include <string>

namespace tp::menu {

namespace {

// One thing for sale for a pearl: its picture, its name, its price and a buy button.
Button& AddItem(const ScreenContext& ctx, GameObject& parent, const char* name, float x, const char* caption,
                const char* sprite, Animator** look) {
    Scene& s = ctx.scene;
    GameObject& item = Widget(s, parent, name, {0.5f, 0.5f}, {x, 0}, {400, 400});
    AddImage(item, "panel_small", Color{1, 1, 1, 0.9f});
    Image& pic = Picture(s, item, "Picture", {0.5f, 1}, {0, -105}, {150, 150}, sprite);
    if (look) *look = &pic.gameObject().AddComponent<Animator>();
    Label(s, item, "Caption", {0.5f, 1}, {0, -215}, {360, 60}, caption, 44, kWhite, Text::Font::Body);
    Button& buy = PillButton(s, item, "BuyButton", {0.5f, 0}, {0, 80}, {300, kFingerSize}, "", 44, {});
    Picture(s, buy.gameObject(), "Price", {0.5f, 0.5f}, {0, 6}, {150, 75}, "price_1");
    return buy;
}

} // namespace

GameObject& AddUpgradeScreen(const ScreenContext& ctx) {
    Scene& s = ctx.scene;
    ScreenFrame frame = AddScreenFrame(ctx, "UpgradeScreen", "UPGRADE", true);
    GameObject& panel = *frame.panel;
    auto& up = frame.root->AddComponent<Upgrade>();
    up.LVL1 = FireBallLookController(1);
    up.LVL2 = FireBallLookController(2);
    up.LVL3 = FireBallLookController(3);
    Ref<Upgrade> self = &up;

    // The fireball as it is now.
    GameObject& preview = Widget(s, panel, "FireBallPreview", {0.5f, 1}, {0, -370}, {300, 300});
    AddImage(preview, "fireball_1");
    up.fireBallAnimatorWithRepeat = &preview.AddComponent<Animator>();
    Label(s, panel, "FireBallCaption", {0.5f, 1}, {0, -555}, {800, 60}, "FIREBALL", 52, kGold);

    // _1: the star row with its price and button; _2: how stars work. Both go at level 3, when _3 shows.
    GameObject& stars = Widget(s, panel, "StarRow", {0.5f, 1}, {0, -800}, {900, 380});
    for (int i = 0; i < Upgrade::kStars; ++i) {
        GameObject& star = Widget(s, stars, "Star" + std::to_string(i + 1), {0.5f, 1},
                                  {(float(i) - 2) * 160, -80}, {140, 140});
        AddImage(star, "star_unlit");
        auto& anim = star.AddComponent<Animator>();
        anim.runtimeAnimatorController = StarController();
        star.AddComponent<AnimatorRewind>();
        star.AddComponent<AudioSource>().clip = Audio::Clip("star" + std::to_string(i + 1));
        up.stars[std::size_t(i)] = &anim;
    }
    Button& buyStar =
        PillButton(s, stars, "BuyStarButton", {0.5f, 0}, {0, 95}, {520, 150}, "", 56, ctx.Press([self] {
            if (auto* u = self.Get()) u->BuyStar();
        }));
    buyStar.interactable = false;
    buyStar.gameObject().FindChild("Label")->GetComponent<Text>()->text = "BUY STAR";
    buyStar.gameObject().FindChild("Label")->GetComponent<RectTransform>()->anchoredPosition = {-80, 6};
    Image& cost = Picture(s, buyStar.gameObject(), "Price", {0.5f, 0.5f}, {150, 6}, {160, 80}, "price_1");
    up.button = &buyStar;
    up.upgradeCost = &cost;
    for (int k = 1; k <= 5; ++k) up.numbers.push_back(Sprite::Find("price_" + std::to_string(k)));
    up._1 = &stars;
    up._2 = &Label(s, panel, "StarHint", {0.5f, 1}, {0, -1015}, {880, 60},
                   "Five stars raise the fireball a level", 38, kFoam, Text::Font::Body)
                 .gameObject();
    GameObject& max = Widget(s, panel, "MaxLevel", {0.5f, 1}, {0, -800}, {900, 300});
    Label(s, max, "Text", {0.5f, 0.5f}, {0, 30}, {880, 120}, "MAX LEVEL", 96, kGold);
    Label(s, max, "Hint", {0.5f, 0.5f}, {0, -70}, {880, 60}, "Your fireball hits for 4", 42, kFoam,
          Text::Font::Body);
    max.SetActive(false);
    up._3 = &max;

    // Single fireballs and anchors.
    GameObject& items = Widget(s, panel, "Items", {0.5f, 0}, {0, 340}, {900, 400});
    Animator* buyLook = nullptr;
    AddItem(ctx, items, "FireBallItem", -215, "+1 FIREBALL", "fireball_1", &buyLook)
        .onClick.push_back(ctx.Press([self] {
            if (auto* u = self.Get()) u->BuyFireBall();
        }));
    up.buyFireBallRunTimeAnimator = buyLook;
    AddItem(ctx, items, "AnchorItem", 215, "+1 ANCHOR", "anchor", nullptr)
        .onClick.push_back(ctx.Press([self] {
            if (auto* u = self.Get()) u->BuyAnchor();
        }));

    GameObject& done = AddNotice(s, panel, "DoneText", 80, "Done!");
    done.GetComponent<Image>()->color = kWhite;
    done.FindChild("Text")->GetComponent<Text>()->color = kGold;
    up.DoneText = done.GetComponent<Animator>();
    up.notEnoughPearl = AddNotice(s, panel, "NotEnoughPearls", 80, "Not enough pearls: get some in the shop")
                            .GetComponent<Animator>();

    // The level-up panel, over the whole screen while its show plays; the show closes it.
    GameObject& levelPanel = Stretch(s, *frame.root, "LevelUpPanel");
    AddImage(Backdrop(s, levelPanel, "Dim"), "", Color{kAbyss.r, kAbyss.g, kAbyss.b, 0.75f}, Presses::Take);
    GameObject& box = Widget(s, levelPanel, "Box", {0.5f, 0.5f}, {0, 0}, {840, 760});
    AddImage(box, "panel_small");
    Label(s, box, "Title", {0.5f, 1}, {0, -90}, {800, 110}, "LEVEL UP!", 90, kGold);
    GameObject& show = Widget(s, box, "FireBallUpgradeAnimation", {0.5f, 0.5f}, {0, 40}, {300, 300});
    AddImage(show, "fireball_1");
    show.AddComponent<Animator>().runtimeAnimatorController = LevelUpController();
    auto& levelSound = show.AddComponent<AudioSource>();
    levelSound.clip = Audio::Clip("levelup");
    levelSound.playOnAwake = true;
    show.AddComponent<CheckForSound>();
    show.AddComponent<FireBallUpgradePanelDisabler>()._1 = &levelPanel;
    for (int level : {2, 3}) {
        Text& t = Label(s, show, "Level" + std::to_string(level), {0.5f, 0}, {0, -40}, {700, 90},
                        "LEVEL " + std::to_string(level), 72, kWhite);
        t.gameObject().SetActive(false);
    }
    levelPanel.SetActive(false);
    up.fireBallUpgradeAnimation = &show;
    up.fireBallUpgradePanel = &levelPanel;
    return *frame.root;
}

} // namespace tp::menu
