// BackgroundMenu: the gallery of twelve play-field backgrounds.
//
// Entry N (1 to 12) is `backgrounds[N-1]` and `sprites[N-1]`. Each entry carries the Image of its
// picture; its child 1 is the cover of a locked entry (an Animator whose "Run" plays the unlock and ends
// in BackGroundsPanelDisabler::OpenedBackground), child 2 the price, child 3 the "SelectedMark".
// Opening the screen re-reads SAVE1, shows every unlocked entry unlocked and puts the mark on the chosen one.
// BuyN selects entry N when it is unlocked (saving the choice in SAVE3 when it changes), else buys it with
// pearls (entry 1 is free and never bought).
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <array>
#include <cstdint>

namespace tp {

class Animator;
class AudioSource;
class GameObject;
struct Sprite;

class BackgroundMenu : public Behaviour {
  public:
    static constexpr int kEntries = 12;
    /// Price in pearls of entry N at index N-1 (entry 1 is free).
    static constexpr std::array<std::int32_t, kEntries> kPrices{0, 1, 1, 3, 3, 3, 4, 4, 4, 6, 6, 6};

    std::array<Ref<GameObject>, kEntries> backgrounds;
    std::array<const Sprite*, kEntries> sprites{};
    /// The notice of too few pearls ("Run").
    Ref<Animator> notEnoughPearlsl;
    /// The click on the button-feedback object; its buttonSoundAndVibration gives the press feedback.
    Ref<AudioSource> buttonSound;

    void OnEnable() override;
    /// Shows every entry of the unlocked list as unlocked.
    void LoadBackgrounds();

    void Buy1(const Sprite* sprite);
    void Buy2(const Sprite* sprite);
    void Buy3(const Sprite* sprite);
    void Buy4(const Sprite* sprite);
    void Buy5(const Sprite* sprite);
    void Buy6(const Sprite* sprite);
    void Buy7(const Sprite* sprite);
    void Buy8(const Sprite* sprite);
    void Buy9(const Sprite* sprite);
    void Buy10(const Sprite* sprite);
    void Buy11(const Sprite* sprite);
    void Buy12(const Sprite* sprite);
    bool Call(std::string_view op) override;

  private:
    void Press(std::int32_t entry);
    void Select(std::int32_t entry);
    /// Moves the selection mark to an entry, unless it is there already.
    void ShowMark(std::int32_t entry);
    void Buy(std::int32_t entry);
};

} // namespace tp
