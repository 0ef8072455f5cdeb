#include "game/scenes/AnimationsScreens.hpp"

#include "engine/render/Sprite.hpp"
#include "game/menus/NoticeTakeover.hpp"
#include "game/scenes/MenuWidgets.hpp"
#include "game/scenes/ScreensTuning.hpp"

#include <string>

namespace tp::menu {
namespace {

using Cond = AnimatorController::Condition;
using P = Track::Property;

Track::Key K(float t, float v, Ease e = Ease::Linear) {
    return {t, {v, 0, 0}, 1, nullptr, e};
}

Track::Key SpriteKey(float t, const char* name) {
    Track::Key k{t, {}};
    k.sprite = InterfaceSprite(name, {300, 300});
    return k;
}

// A sprite track only when the art is there (tests without art still get the states).
void AddSprites(AnimationClip& c, std::vector<std::pair<float, const char*>> keys, std::string child = "") {
    Track t{P::Sprite, std::move(child), {}};
    for (auto& [time, name] : keys)
        if (Sprite::Find(name)) t.keys.push_back(SpriteKey(time, name));
    if (!t.keys.empty()) c.tracks.push_back(t);
}

} // namespace

std::shared_ptr<const AnimatorController> NoticeController() {
    auto hidden = AnimationClip::Make("NoticeHidden", 0.1f);
    // The notice is a pill with its words on a child "Text": both fade.
    for (const char* part : {"", "Text"}) hidden->tracks.push_back({P::Alpha, part, {K(0, 0)}});
    float end = kNoticeSeconds;
    auto show = AnimationClip::Make("NoticeShow", end);
    for (const char* part : {"", "Text"})
        show->tracks.push_back(
            {P::Alpha,
             part,
             {K(0, 0, Ease::OutQuad), K(0.2f, 1), K(end - 0.35f, 1, Ease::InQuad), K(end, 0)}});
    show->tracks.push_back({P::Offset, "", {{0, {0, -24, 0}, 1, nullptr, Ease::OutQuad}, {0.3f, {0, 0, 0}}}});
    auto c = std::make_shared<AnimatorController>();
    c->name = "Notice";
    // Notices share a spot: the one that shows hides the others ("Hide").
    c->states = {{"Hidden", hidden, 1, {}}, {"Show", show, 1, {std::make_shared<NoticeTakeover>()}}};
    c->transitions = {{"*", "Show", {{Cond::Kind::Trigger, "Run"}}, {}},
                      {"Show", "Hidden", {{Cond::Kind::Trigger, "Hide"}}, {}},
                      {"Show", "Hidden", {}, 1.0f}};
    c->triggers = {"Run", "Hide"};
    return c;
}

std::shared_ptr<const AnimatorController> CoverUnlockController() {
    auto unlock = AnimationClip::Make("CoverUnlock", 0.7f);
    unlock->tracks.push_back({P::Scale, "", {K(0, 1, Ease::OutQuad), K(0.7f, 1.12f)}});
    unlock->tracks.push_back({P::Alpha, "", {K(0, 1, Ease::InQuad), K(0.7f, 0)}});
    unlock->tracks.push_back({P::Alpha, "Lock", {K(0, 1), K(0.35f, 0)}});
    unlock->tracks.push_back({P::Scale, "Lock", {K(0, 1, Ease::OutBack), K(0.35f, 1.6f)}});
    unlock->events.push_back({0.7f, "OpenedBackground"});
    auto c = std::make_shared<AnimatorController>();
    c->name = "CoverUnlock";
    c->states = {{"Locked", nullptr, 1, {}}, {"Unlock", unlock, 1, {}}};
    c->transitions = {{"Locked", "Unlock", {{Cond::Kind::Trigger, "Run"}}, {}}};
    c->triggers = {"Run"};
    return c;
}

std::shared_ptr<const AnimatorController> StarController() {
    auto dim = AnimationClip::Make("StarDim", 0.1f);
    AddSprites(*dim, {{0, "star_unlit"}});
    dim->tracks.push_back({P::Scale, "", {K(0, 1)}});
    auto glow = AnimationClip::Make("StarGlow", 0.35f);
    AddSprites(*glow, {{0, "star_lit"}});
    glow->tracks.push_back({P::Scale, "", {K(0, 0.6f, Ease::OutBack), K(0.35f, 1)}});
    auto c = std::make_shared<AnimatorController>();
    c->name = "Star";
    c->states = {{"Dim", dim, 1, {}}, {"Glow", glow, 1, {}}};
    c->transitions = {{"*", "Glow", {{Cond::Kind::Trigger, "Glow"}}, {}},
                      {"*", "Dim", {{Cond::Kind::Trigger, "Reset"}}, {}}};
    c->triggers = {"Glow", "Reset"};
    return c;
}

std::shared_ptr<const AnimatorController> FireBallLookController(int level) {
    static const char* kLooks[] = {"fireball_1", "fireball_2", "fireball_3"};
    const char* look = kLooks[level < 1 ? 0 : level > 3 ? 2 : level - 1];
    auto breathe = AnimationClip::Make(std::string("FireBall") + look, 1.6f, true);
    AddSprites(*breathe, {{0, look}});
    breathe->tracks.push_back(
        {P::Scale, "", {K(0, 1, Ease::InOutQuad), K(0.8f, 1.07f, Ease::InOutQuad), K(1.6f, 1)}});
    auto c = std::make_shared<AnimatorController>();
    c->name = std::string("FireBallLVL") + char('0' + (level < 1 ? 1 : level > 3 ? 3 : level));
    c->states = {{"Look", breathe, 1, {}}};
    return c;
}

std::shared_ptr<const AnimatorController> LevelUpController() {
    auto make = [](const char* name, const char* from, const char* to, const char* caption) {
        float end = kLevelUpSeconds;
        auto c = AnimationClip::Make(name, end);
        AddSprites(*c, {{0, from}, {1.3f, to}});
        c->tracks.push_back(
            {P::Scale,
             "",
             {K(0, 0.8f, Ease::OutBack), K(0.4f, 1, Ease::InQuad), K(1.2f, 1.35f, Ease::OutBack),
              K(1.3f, 0.7f, Ease::OutBack), K(1.8f, 1.15f, Ease::InOutQuad), K(end, 1.1f)}});
        c->tracks.push_back({P::Active, caption, {K(0, 0, Ease::Step), K(1.4f, 1, Ease::Step)}});
        c->tracks.push_back({P::Scale, caption, {K(1.4f, 0.4f, Ease::OutBack), K(1.8f, 1)}});
        c->events.push_back({end, "ParentSetActiveFalse"});
        return c;
    };
    auto c = std::make_shared<AnimatorController>();
    c->name = "FireBallLevelUp";
    c->states = {{"Idle", nullptr, 1, {}},
                 {"LVL2", make("LevelUp2", "fireball_1", "fireball_2", "Level2"), 1, {}},
                 {"LVL3", make("LevelUp3", "fireball_2", "fireball_3", "Level3"), 1, {}}};
    c->transitions = {{"*", "LVL2", {{Cond::Kind::Trigger, "LVL2"}}, {}},
                      {"*", "LVL3", {{Cond::Kind::Trigger, "LVL3"}}, {}}};
    c->triggers = {"LVL2", "LVL3"};
    return c;
}

std::shared_ptr<const AnimatorController> PearlPackController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "PearlPack";
    c->states.push_back({"Idle", nullptr, 1, {}});
    // "Idle" first: the trigger PanelTurnOff leaves set is used up before the next pack's.
    c->transitions.push_back({"*", "Idle", {{Cond::Kind::Trigger, "Idle"}}, {}});
    c->triggers.push_back("Idle");
    for (int n : kPackPearls) {
        std::string name = "Buy" + std::to_string(n);
        auto clip = AnimationClip::Make(name, kPackSeconds);
        for (int other : kPackPearls) {
            std::string child = "Pack" + std::to_string(other);
            clip->tracks.push_back({P::Active, child, {K(0, other == n ? 1.0f : 0.0f, Ease::Step)}});
        }
        std::string mine = "Pack" + std::to_string(n);
        clip->tracks.push_back({P::Scale, mine, {K(0, 0.3f, Ease::OutBack), K(0.45f, 1)}});
        clip->tracks.push_back(
            {P::Alpha, mine, {K(0, 0), K(0.2f, 1), K(kPackSeconds - 0.3f, 1), K(kPackSeconds, 0)}});
        clip->events.push_back({kPackSeconds, "PanelTurnOff"});
        c->states.push_back({name, clip, 1, {}});
        c->transitions.push_back({"*", name, {{Cond::Kind::Trigger, name}}, {}});
        c->triggers.push_back(name);
    }
    return c;
}

} // namespace tp::menu
