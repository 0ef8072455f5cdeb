// The gallery screen: twelve backgrounds in a 4 x 3 grid, each with its cover and price while locked and
// the tick of the selected one.
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/core/DataContainer.hpp"
#include "game/menus/BackGroundsPanelDisabler.hpp"
#include "game/menus/BackgroundMenu.hpp"
#include "game/menus/buttonSoundAndVibration.hpp"
#include "game/scenes/AnimationsScreens.hpp"
#include "game/scenes/MenuScreenParts.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/ScreensTuning.hpp"

#include <string>

namespace tp::menu {

namespace {
constexpr const char* kNames[BackgroundMenu::kEntries] = {
    "Shallows",   "Lagoon", "Coral Reef", "Kelp Forest", "Twilight",  "Deep Blue",
    "Sunset Bay", "Arctic", "Abyss",      "Mangrove",    "Moon Tide", "Volcanic Vent"};
// A locked entry shows what it would look like: its picture dimmed under a thin veil, with the lock and
// the price over it.
const Color kLockedTint{0.55f, 0.6f, 0.7f, 1};
using BuyHandler = void (BackgroundMenu::*)(const Sprite*);
constexpr BuyHandler kBuy[BackgroundMenu::kEntries] = {
    &BackgroundMenu::Buy1, &BackgroundMenu::Buy2,  &BackgroundMenu::Buy3,  &BackgroundMenu::Buy4,
    &BackgroundMenu::Buy5, &BackgroundMenu::Buy6,  &BackgroundMenu::Buy7,  &BackgroundMenu::Buy8,
    &BackgroundMenu::Buy9, &BackgroundMenu::Buy10, &BackgroundMenu::Buy11, &BackgroundMenu::Buy12};
} // namespace

GameObject& AddGalleryScreen(const ScreenContext& ctx) {
    Scene& s = ctx.scene;
    ScreenFrame frame = AddScreenFrame(ctx, "GalleryScreen", "GALLERY", true);
    auto& menu = frame.root->AddComponent<BackgroundMenu>();
    if (auto* f = ctx.feedback.Get()) menu.buttonSound = f->GetComponent<AudioSource>();

    // The mark first shows on the background the player has chosen in this run.
    std::int32_t chosen = DataContainer::instance ? DataContainer::instance->selectedBackground : 1;
    if (chosen < 1 || chosen > BackgroundMenu::kEntries) chosen = 1;

    GameObject& grid = Widget(s, *frame.panel, "Grid", {0.5f, 0.5f}, {0, -20}, {kPanelWidth, 1300});
    for (int i = 0; i < BackgroundMenu::kEntries; ++i) {
        int n = i + 1, col = i % 4, row = i / 4;
        float x = (float(col) - 1.5f) * (kEntryWidth + kEntryGapX);
        float y = (1.0f - float(row)) * (kEntryHeight + kEntryGapY) + 20;
        std::string name = "Background" + std::to_string(n);
        const Sprite* picture = Sprite::Find("background_" + std::to_string(n));

        GameObject& entry = Widget(s, grid, name, {0.5f, 0.5f}, {x, y}, {kEntryWidth, kEntryHeight});
        Image& image = AddImage(entry, "", kLockedTint, Presses::Take);
        image.sprite = picture;
        auto& button = entry.AddComponent<Button>();
        button.pressedColor = {0.85f, 0.85f, 0.85f, 1};
        Ref<BackgroundMenu> m = &menu;
        button.onClick.push_back([m, i, picture] {
            if (auto* g = m.Get()) (g->*kBuy[i])(picture);
        });

        // Child 0: the name, under the picture.
        Label(s, entry, "Name", {0.5f, 0}, {0, -34}, {kEntryWidth + kEntryGapX, 50}, kNames[i], 30, kFoam,
              Text::Font::Body);
        // Child 1: the cover of a locked entry.
        GameObject& cover = Stretch(s, entry, "Cover");
        AddImage(cover, "cover_locked");
        Picture(s, cover, "Lock", {0.5f, 0.5f}, {0, 60}, {64, 64}, "icon_lock"); // on the cover's disc
        cover.AddComponent<Animator>().runtimeAnimatorController = CoverUnlockController();
        auto& opener = cover.AddComponent<BackGroundsPanelDisabler>();
        opener.sprite = picture;
        opener.image = &image;
        // Child 2: the price.
        GameObject& price = Widget(s, entry, "Price", {0.5f, 0.5f}, {0, -70}, {150, 70});
        AddImage(price, "hud_pill");
        Picture(s, price, "Pearl", {0, 0.5f}, {38, 0}, {50, 50}, "pearl");
        Label(s, price, "Amount", {0, 0.5f}, {100, 3}, {70, 60},
              std::to_string(BackgroundMenu::kPrices[std::size_t(i)]), 44, kWhite);
        opener.cost = &price;
        // Child 3: the selection tick.
        GameObject& mark = Widget(s, entry, "SelectedMark", {1, 1}, {-12, -12}, {84, 84});
        mark.tag = "SelectedMark";
        AddImage(mark, "mark_selected");
        mark.SetActive(n == chosen);
        if (n == 1) {
            // Free from the start: never covered, never priced.
            cover.SetActive(false);
            price.SetActive(false);
            image.color = kWhite;
        }

        menu.backgrounds[std::size_t(i)] = &entry;
        menu.sprites[std::size_t(i)] = picture;
    }

    menu.notEnoughPearlsl =
        AddNotice(s, *frame.panel, "NotEnoughPearls", 90, "Not enough pearls: get some in the shop")
            .GetComponent<Animator>();
    return *frame.root;
}

} // namespace tp::menu
