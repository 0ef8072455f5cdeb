// The menu screens joined to the menu scene: the row of screen buttons on the main screen, the five
// screens behind them, and the menu music.
#include "game/scenes/MenuScreens.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/menus/AmountLabel.hpp"
#include "game/menus/MusicChecker.hpp"
#include "game/menus/buttonSoundAndVibration.hpp"
#include "game/scenes/AnimationsScreens.hpp"
#include "game/scenes/MenuScreenParts.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/SceneMusic.hpp"
#include "game/scenes/ScreensTuning.hpp"

#include <array>

namespace tp {
namespace menu {

void ScreenContext::Feedback() const {
    if (auto* f = feedback.Get()) f->VibrateAndSound();
}

std::function<void()> ScreenContext::Press(std::function<void()> then) const {
    Ref<buttonSoundAndVibration> f = feedback;
    return [f, then = std::move(then)] {
        if (auto* b = f.Get()) b->VibrateAndSound();
        if (then) then();
    };
}

ScreenFrame AddScreenFrame(const ScreenContext& ctx, std::string name, std::string title, bool wallet) {
    Scene& s = ctx.scene;
    GameObject& root = Stretch(s, ctx.canvas, std::move(name));
    // The backdrop keeps presses off the main screen below.
    AddImage(Backdrop(s, root, "Dim"), "", Color{kAbyss.r, kAbyss.g, kAbyss.b, 0.6f}, Presses::Take);
    GameObject& panel = Widget(s, root, "Panel", {0.5f, 0.5f}, {0, -60}, {kPanelWidth, kPanelHeight});
    AddImage(panel, "panel", kWhite, Presses::Take);
    Label(s, panel, "Title", {0.5f, 1}, {0, -110}, {700, 130}, std::move(title), 92);
    Ref<GameObject> self = &root;
    auto back = ctx.back;
    RoundButton(s, panel, "BackButton", {0, 1}, {120, -110}, 150, "icon_back", ctx.Press([self, back] {
        if (auto* r = self.Get()) back(*r);
    }));
    if (wallet) {
        // Above the panel: what the player has to spend here.
        GameObject& row = Widget(s, root, "Wallet", {0.5f, 1}, {0, -95}, {760, 110});
        for (int i = 0; i < 2; ++i) {
            float x = i == 0 ? -190 : 190;
            GameObject& pill = Widget(s, row, i == 0 ? "Pearls" : "Shells", {0.5f, 0.5f}, {x, 0}, {340, 105});
            AddImage(pill, "hud_pill");
            Picture(s, pill, "Icon", {0, 0.5f}, {62, 0}, {78, 78}, i == 0 ? "pearl" : "shell");
            Text& t = Label(s, pill, "Amount", {0, 0.5f}, {215, 4}, {220, 90}, "0", 60, kWhite,
                            Text::Font::Display, Text::Align::Left);
            t.gameObject().AddComponent<AmountLabel>().amount =
                i == 0 ? AmountLabel::Amount::Pearls : AmountLabel::Amount::Shells;
        }
    }
    root.SetActive(false);
    return {&root, &panel};
}

GameObject& AddNotice(Scene& s, GameObject& parent, std::string name, float y, std::string text) {
    GameObject& o = Widget(s, parent, std::move(name), {0.5f, 0}, {0, y}, {900, 110});
    AddImage(o, "hud_pill").color = {1, 1, 1, 1};
    Label(s, o, "Text", {0.5f, 0.5f}, {0, 4}, {860, 100}, std::move(text), 42, kWhite, Text::Font::Body);
    o.AddComponent<Animator>().runtimeAnimatorController = NoticeController();
    return o;
}

} // namespace menu

void AddMenuScreens(Scene& s, const MenuObjects& objects) {
    using namespace menu;
    AudioSource& music = AddSceneMusic(s);
    // The menu re-reads the settings whenever its music is shown.
    music.gameObject().AddComponent<MusicChecker>();
    if (!objects.canvas) return;

    Ref<GameObject> main = objects.mainPanel;
    ScreenContext ctx{s, *objects.canvas, objects.buttonSound, [main](GameObject& screen) {
                          screen.SetActive(false);
                          if (auto* m = main.Get()) m->SetActive(true);
                      }};

    struct Entry {
        const char* name;
        const char* icon;
        const char* caption;
        GameObject* screen;
    };
    std::array<Entry, 5> entries{
        {{"GalleryButton", "icon_gallery", "GALLERY", &AddGalleryScreen(ctx)},
         {"UpgradeButton", "icon_upgrade", "UPGRADE", &AddUpgradeScreen(ctx)},
         {"ShopButton", "icon_shop", "SHOP", &AddShopScreen(ctx)},
         {"ProfileButton", "icon_profile", "PROFILE", &AddProfileScreen(ctx)},
         {"SettingsButton", "icon_settings", "SETTINGS", &AddSettingsScreen(ctx, &music)}}};
    if (!objects.mainPanel) return;
    // A row along the bottom of the main screen, under the play and bonus buttons.
    GameObject& row = Widget(s, *objects.mainPanel, "ScreenButtons", {0.5f, 0}, {0, 230}, {1040, 260});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        float x = (float(i) - 2.0f) * 206.0f;
        Ref<GameObject> screen = entries[i].screen;
        RoundButton(s, row, entries[i].name, {0.5f, 0.5f}, {x, 30}, 170, entries[i].icon,
                    ctx.Press([main, screen] {
                        if (auto* m = main.Get()) m->SetActive(false);
                        if (auto* o = screen.Get()) o->SetActive(true);
                    }));
        // On a pill: the sea floor behind the row is light.
        GameObject& caption =
            Widget(s, row, std::string(entries[i].name) + "Caption", {0.5f, 0.5f}, {x, -88}, {196, 58});
        AddImage(caption, "hud_pill");
        Label(s, caption, "Text", {0.5f, 0.5f}, {0, 2}, {186, 50}, entries[i].caption, 32, kWhite,
              Text::Font::Body);
    }
}

} // namespace tp
