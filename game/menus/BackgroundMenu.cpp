#include "game/menus/BackgroundMenu.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/core/DataContainer.hpp"
#include "game/menus/buttonSoundAndVibration.hpp"

#include <algorithm>
#include <charconv>
#include <string>

namespace tp {

namespace {
// A damaged SAVE1 can hold any number: only 1 to 12 name an entry.
bool IsEntry(std::int32_t v) {
    return v >= 1 && v <= BackgroundMenu::kEntries;
}

void Hide(GameObject* o) {
    if (o) o->SetActive(false);
}
} // namespace

void BackgroundMenu::OnEnable() {
    auto* data = DataContainer::instance.Get();
    if (data) data->Load1();
    LoadBackgrounds();
    // The choice outlives a restart, and the screen may have been built before the store read it: the mark
    // follows the store.
    if (data && IsEntry(data->selectedBackground)) ShowMark(data->selectedBackground);
}

void BackgroundMenu::ShowMark(std::int32_t entry) {
    GameObject* e = backgrounds[std::size_t(entry - 1)].Get();
    GameObject* mark = e ? e->GetChild(3) : nullptr;
    if (!mark || mark->activeInHierarchy()) return;
    Hide(GameObject::FindWithTag("SelectedMark"));
    mark->SetActive(true);
}

void BackgroundMenu::LoadBackgrounds() {
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    for (std::int32_t v : data->BackgroundUnlocked()) {
        if (!IsEntry(v)) continue;
        GameObject* entry = backgrounds[std::size_t(v - 1)].Get();
        if (!entry) continue;
        if (auto* image = entry->GetComponent<Image>()) {
            image->sprite = sprites[std::size_t(v - 1)];
            image->color = {255, 255, 255, 1};
        }
        Hide(entry->GetChild(1));
        Hide(entry->GetChild(2));
    }
}

void BackgroundMenu::Press(std::int32_t entry) {
    if (GameObject* feedback = buttonSound ? &buttonSound->gameObject() : nullptr)
        if (auto* b = feedback->GetComponent<buttonSoundAndVibration>()) b->VibrateAndSound();
    auto* data = DataContainer::instance.Get();
    if (!data) return;
    const auto& list = data->BackgroundUnlocked();
    if (std::find(list.begin(), list.end(), entry) != list.end())
        Select(entry);
    else if (entry != 1)
        Buy(entry);
}

void BackgroundMenu::Select(std::int32_t entry) {
    DataContainer& data = *DataContainer::instance;
    if (data.selectedBackground != entry) {
        data.selectedBackground = entry;
        data.Save3ValuesChanged(); // the choice outlives a restart
    }
    Hide(GameObject::FindWithTag("SelectedMark"));
    if (GameObject* e = backgrounds[std::size_t(entry - 1)].Get())
        if (GameObject* mark = e->GetChild(3)) mark->SetActive(true);
}

void BackgroundMenu::Buy(std::int32_t entry) {
    DataContainer& data = *DataContainer::instance;
    std::int32_t price = kPrices[std::size_t(entry - 1)];
    if (data.PearlAmount() < price) {
        if (auto* notice = notEnoughPearlsl.MustGet()) notice->SetTrigger("Run");
        return;
    }
    data.PearlAmount(data.PearlAmount() - price);
    data.BackgroundUnlocked().push_back(entry);
    if (GameObject* e = backgrounds[std::size_t(entry - 1)].Get())
        if (GameObject* cover = e->GetChild(1))
            if (auto* unlock = cover->GetComponent<Animator>()) unlock->SetTrigger("Run");
    data.Save1ValuesChanged();
}

void BackgroundMenu::Buy1(const Sprite*) {
    Press(1);
}
void BackgroundMenu::Buy2(const Sprite*) {
    Press(2);
}
void BackgroundMenu::Buy3(const Sprite*) {
    Press(3);
}
void BackgroundMenu::Buy4(const Sprite*) {
    Press(4);
}
void BackgroundMenu::Buy5(const Sprite*) {
    Press(5);
}
void BackgroundMenu::Buy6(const Sprite*) {
    Press(6);
}
void BackgroundMenu::Buy7(const Sprite*) {
    Press(7);
}
void BackgroundMenu::Buy8(const Sprite*) {
    Press(8);
}
void BackgroundMenu::Buy9(const Sprite*) {
    Press(9);
}
void BackgroundMenu::Buy10(const Sprite*) {
    Press(10);
}
void BackgroundMenu::Buy11(const Sprite*) {
    Press(11);
}
void BackgroundMenu::Buy12(const Sprite*) {
    Press(12);
}

bool BackgroundMenu::Call(std::string_view op) {
    if (op == "LoadBackgrounds") {
        LoadBackgrounds();
        return true;
    }
    if (op.size() < 4 || op.substr(0, 3) != "Buy") return false;
    int n = 0;
    auto [end, err] = std::from_chars(op.data() + 3, op.data() + op.size(), n);
    if (err != std::errc{} || end != op.data() + op.size() || !IsEntry(n)) return false;
    Press(n);
    return true;
}

} // namespace tp
