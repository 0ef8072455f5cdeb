// The profile screen (the fireball and seven figures) and the settings screen (three switches and the
// privacy-policy page).
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/menus/ProfileMenu.hpp"
#include "game/menus/Setting.hpp"
#include "game/scenes/AnimationsScreens.hpp"
#include "game/scenes/MenuScreenParts.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/ScreensTuning.hpp"

#include <string>

namespace tp::menu {

namespace {

// A switch's two buttons. The unpressable one is the current choice, so it is drawn in full colour and
// the pressable one dimmed.
Button& ChoiceButton(const ScreenContext& ctx, GameObject& row, const char* name, float x, const char* label,
                     std::function<void()> onClick) {
    Button& b = PillButton(ctx.scene, row, name, {1, 0.5f}, {x, 0}, {190, kFingerSize}, label, 52,
                           ctx.Press(std::move(onClick)));
    b.normalColor = {0.42f, 0.48f, 0.56f, 1};
    b.pressedColor = {0.6f, 0.66f, 0.72f, 1};
    b.disabledColor = {1, 1, 1, 1};
    return b;
}

} // namespace

GameObject& AddProfileScreen(const ScreenContext& ctx) {
    Scene& s = ctx.scene;
    ScreenFrame frame = AddScreenFrame(ctx, "ProfileScreen", "PROFILE", false);
    auto& profile = frame.root->AddComponent<ProfileMenu>();
    profile._1 = FireBallLookController(1);
    profile._2 = FireBallLookController(2);
    profile._3 = FireBallLookController(3);
    GameObject& preview = Widget(s, *frame.panel, "FireBallPreview", {0.5f, 1}, {0, -340}, {260, 260});
    AddImage(preview, "fireball_1");
    profile.fireBallAnimation = &preview.AddComponent<Animator>();

    struct Row {
        const char* name;
        const char* caption;
        const char* icon;
        Ref<Text> ProfileMenu::*field;
    };
    const Row rows[] = {{"Pearls", "Pearls", "pearl", &ProfileMenu::pearlsAmount},
                        {"Shells", "Shells", "shell", &ProfileMenu::shellsAmount},
                        {"FireBalls", "Fireballs", "fireball_1", &ProfileMenu::fireBallsAmount},
                        {"Anchors", "Anchors", "anchor", &ProfileMenu::anchorAmount},
                        {"BestScore", "Best score", "star_lit", &ProfileMenu::bestScoreAmount},
                        {"LastScore", "Last score", "star_unlit", &ProfileMenu::lastScoreAmount},
                        {"Plays", "Games played", "icon_play", &ProfileMenu::playsAmount}};
    float y = -540;
    for (const Row& r : rows) {
        GameObject& row = Widget(s, *frame.panel, r.name, {0.5f, 1}, {0, y}, {840, 120});
        AddImage(row, "hud_pill");
        Picture(s, row, "Icon", {0, 0.5f}, {75, 0}, {84, 84}, r.icon);
        Label(s, row, "Caption", {0, 0.5f}, {330, 2}, {380, 80}, r.caption, 46, kFoam, Text::Font::Body,
              Text::Align::Left);
        profile.*r.field = &Label(s, row, "Amount", {1, 0.5f}, {-150, 4}, {240, 90}, "0", 64, kWhite,
                                  Text::Font::Display, Text::Align::Right);
        y -= 142;
    }
    return *frame.root;
}

GameObject& AddSettingsScreen(const ScreenContext& ctx, AudioSource* menuMusic) {
    Scene& s = ctx.scene;
    ScreenFrame frame = AddScreenFrame(ctx, "SettingsScreen", "SETTINGS", false);
    auto& setting = frame.root->AddComponent<Setting>();
    setting.mainMenuMusic = menuMusic;
    Ref<Setting> self = &setting;

    struct Switch {
        const char* name;
        const char* caption;
        const char* icon;
        void (Setting::*handler)(bool);
        Ref<Button> Setting::*on;
        Ref<Button> Setting::*off;
    };
    const Switch switches[] = {
        {"Music", "Music", "icon_music", &Setting::MusicOnOff, &Setting::musicOn, &Setting::musicOff},
        {"Sound", "Sound", "icon_sound", &Setting::SoundOnOff, &Setting::soundOn, &Setting::soundOff},
        {"Vibration", "Vibration", "icon_vibration", &Setting::VibrationOnOff, &Setting::vibrationOn,
         &Setting::vibrationOff}};
    float y = -380;
    for (const Switch& sw : switches) {
        GameObject& row = Widget(s, *frame.panel, sw.name, {0.5f, 1}, {0, y}, {860, 190});
        AddImage(row, "hud_pill");
        Picture(s, row, "Icon", {0, 0.5f}, {90, 0}, {100, 100}, sw.icon);
        Label(s, row, "Caption", {0, 0.5f}, {290, 2}, {250, 90}, sw.caption, 48, kWhite, Text::Font::Display,
              Text::Align::Left);
        auto handler = sw.handler;
        setting.*sw.on = &ChoiceButton(ctx, row, "OnButton", -320, "ON", [self, handler] {
            if (auto* st = self.Get()) (st->*handler)(true);
        });
        setting.*sw.off = &ChoiceButton(ctx, row, "OffButton", -115, "OFF", [self, handler] {
            if (auto* st = self.Get()) (st->*handler)(false);
        });
        y -= 250;
    }

    PillButton(s, *frame.panel, "PrivacyButton", {0.5f, 0}, {0, 260}, {620, 150}, "PRIVACY POLICY", 54,
               ctx.Press([self] {
                   if (auto* st = self.Get()) st->URLtoFuckingQuorvex();
               }));
    Label(s, *frame.panel, "Version", {0.5f, 0}, {0, 120}, {800, 60},
          std::string("Tidepop ") + TIDEPOP_VERSION, 34, kFoam, Text::Font::Body);
    return *frame.root;
}

} // namespace tp::menu
