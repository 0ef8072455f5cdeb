// The shop screen: five pearl packs on two pages that slide sideways, the pack panel that pops up on a
// purchase, and the notice of too few shells.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/assets/Audio.hpp"
#include "game/menus/CheckForSound.hpp"
#include "game/menus/PanelSetActiveFalser.hpp"
#include "game/menus/ShopMenu.hpp"
#include "game/menus/ShopPageOne.hpp"
#include "game/menus/ShopPageTwo.hpp"
#include "game/scenes/AnimationsScreens.hpp"
#include "game/scenes/MenuScreenParts.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/ScreensTuning.hpp"

#include <cstdio>
#include <string>

namespace tp::menu {

namespace {

using PackHandler = void (ShopMenu::*)(int);
constexpr PackHandler kPackHandlers[] = {&ShopMenu::BuyPearl1, &ShopMenu::BuyPearl3, &ShopMenu::BuyPearl4,
                                         &ShopMenu::BuyPearl6, &ShopMenu::BuyPearl9};

std::string PearlsText(int pearls, const char* before = "") {
    std::string text = before;
    text += std::to_string(pearls);
    text += pearls == 1 ? " PEARL" : " PEARLS";
    return text;
}

// What the pack costs per pearl, to a tenth of a shell: whole rates stay whole ("20"), the rest keep one
// decimal ("15.6" for 140 / 9), so the larger packs never look cheaper or dearer than they are.
std::string RateText(int shells, int pearls) {
    char buf[32];
    if (shells % pearls == 0)
        std::snprintf(buf, sizeof buf, "%d", shells / pearls);
    else
        std::snprintf(buf, sizeof buf, "%.1f", double(shells) / double(pearls));
    return std::string(buf) + " shells a pearl";
}

// A page is one screen wide; its centre starts at the given x of the reference canvas.
GameObject& AddPage(Scene& s, GameObject& parent, const char* name, float centreX) {
    GameObject& page = s.Create(name, &parent);
    auto& r = page.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {centreX, 960};
    r.sizeDelta = {1080, 1920};
    return page;
}

void AddPack(const ScreenContext& ctx, GameObject& page, Ref<ShopMenu> shop, std::size_t pack, float y) {
    Scene& s = ctx.scene;
    int pearls = kPackPearls[pack], shells = kPackShells[pack];
    GameObject& row = Widget(s, page, "Pack" + std::to_string(pearls), {0.5f, 0.5f}, {0, y}, {880, 300});
    AddImage(row, "panel_small");
    // The pack's pearls, heaped by its size.
    int shown = pearls < 4 ? pearls : pearls < 9 ? 4 : 5;
    for (int i = 0; i < shown; ++i)
        Picture(s, row, "Pearl" + std::to_string(i), {0, 0.5f},
                {110 + float(i % 3) * 52 + (i / 3) * 26, 20 - float(i / 3) * 60 + (shown > 3 ? 10 : 0)},
                {86, 86}, "pearl");
    Label(s, row, "Pearls", {0.5f, 0.5f}, {-20, 40}, {320, 100}, PearlsText(pearls), 60);
    Label(s, row, "Rate", {0.5f, 0.5f}, {-20, -40}, {320, 60}, RateText(shells, pearls), 34, kFoam,
          Text::Font::Body);
    Button& buy = PillButton(s, row, "BuyButton", {1, 0.5f}, {-160, 0}, {260, 150}, std::to_string(shells),
                             62, ctx.Press([shop, pack, shells] {
                                 if (auto* m = shop.Get()) (m->*kPackHandlers[pack])(shells);
                             }));
    GameObject& label = *buy.gameObject().FindChild("Label");
    label.GetComponent<RectTransform>()->anchoredPosition = {-36, 6};
    label.GetComponent<RectTransform>()->sizeDelta = {150, 120};
    Picture(s, buy.gameObject(), "Shell", {0.5f, 0.5f}, {70, 4}, {78, 78}, "shell");
}

} // namespace

GameObject& AddShopScreen(const ScreenContext& ctx) {
    Scene& s = ctx.scene;
    ScreenFrame frame = AddScreenFrame(ctx, "ShopScreen", "SHOP", true);
    auto& shop = frame.root->AddComponent<ShopMenu>();
    Ref<ShopMenu> self = &shop;
    Label(s, *frame.panel, "Hint", {0.5f, 1}, {0, -215}, {880, 60}, "Trade the shells you find for pearls",
          40, kFoam, Text::Font::Body);

    // The pages ride on a layer that fills the canvas, so their centres are the screen's.
    GameObject& layer = Stretch(s, *frame.root, "Pages");
    GameObject& one = AddPage(s, layer, "PageOne", 540);
    GameObject& two = AddPage(s, layer, "PageTwo", 1620);
    auto& first = one.AddComponent<ShopPageOne>();
    auto& second = two.AddComponent<ShopPageTwo>();
    AddPack(ctx, one, self, 0, 350);
    AddPack(ctx, one, self, 1, 20);
    AddPack(ctx, one, self, 2, -310);
    AddPack(ctx, two, self, 3, 350);
    AddPack(ctx, two, self, 4, 20);
    Label(s, two, "Best", {0.5f, 0.5f}, {0, -230}, {880, 70}, "The more you trade, the more you get", 40,
          kGold, Text::Font::Body);

    // Page buttons: each drives the matching slide of both pages.
    Ref<ShopPageOne> p1 = &first;
    Ref<ShopPageTwo> p2 = &second;
    GameObject& nav = Widget(s, *frame.panel, "PageButtons", {0.5f, 0}, {0, 150}, {900, 170});
    RoundButton(s, nav, "PreviousButton", {0.5f, 0.5f}, {-120, 0}, 150, "icon_back", ctx.Press([p1, p2] {
        if (auto* a = p1.Get()) a->GoPre();
        if (auto* b = p2.Get()) b->GoPre();
    }));
    Button& next =
        RoundButton(s, nav, "NextButton", {0.5f, 0.5f}, {120, 0}, 150, "icon_back", ctx.Press([p1, p2] {
            if (auto* a = p1.Get()) a->GoNext();
            if (auto* b = p2.Get()) b->GoNext();
        }));
    next.gameObject().FindChild("Icon")->transform().SetLocalEulerAngles({0, 0, 180});

    shop.notEnoughShell =
        AddNotice(s, *frame.panel, "NotEnoughShells", 300, "Not enough shells: play to find more")
            .GetComponent<Animator>();

    // The pack panel: shown on a purchase, it pops the pack's pearls in and closes itself.
    GameObject& packPanel = Stretch(s, *frame.root, "PearlPackPanel");
    auto& sparkle = packPanel.AddComponent<AudioSource>();
    sparkle.clip = Audio::Clip("purchase");
    sparkle.playOnAwake = true;
    packPanel.AddComponent<CheckForSound>();
    AddImage(Backdrop(s, packPanel, "Dim"), "", Color{kAbyss.r, kAbyss.g, kAbyss.b, 0.7f}, Presses::Take);
    GameObject& anim = Widget(s, packPanel, "PearlPackAnimation", {0.5f, 0.5f}, {0, 0}, {840, 560});
    AddImage(anim, "panel_small");
    for (int pearls : kPackPearls) {
        GameObject& p = Widget(s, anim, "Pack" + std::to_string(pearls), {0.5f, 0.5f}, {0, 0}, {800, 500});
        Picture(s, p, "Pearl", {0.5f, 0.5f}, {0, 70}, {220, 220}, "pearl");
        Label(s, p, "Amount", {0.5f, 0.5f}, {0, -130}, {780, 130}, PearlsText(pearls, "+"), 96, kGold);
        p.SetActive(false);
    }
    anim.AddComponent<Animator>().runtimeAnimatorController = PearlPackController();
    anim.AddComponent<PanelSetActiveFalser>();
    packPanel.SetActive(false);
    shop.buyPearlAnimation = anim.GetComponent<Animator>();
    shop.panel_buyPearlAnimation = &packPanel;
    return *frame.root;
}

} // namespace tp::menu
