#include "game/scenes/TemplatesField.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/assets/Audio.hpp"
#include "game/ball/StressReceiver.hpp"
#include "game/ball/TraumaInducer.hpp"
#include "game/field/LockBubbleUnlocker.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/field/ShellHandler.hpp"
#include "game/menus/DestroyAfterAnimation.hpp"
#include "game/scenes/FieldTuning.hpp"

#include <memory>
#include <string>

namespace tp {
namespace {

using P = Track::Property;
using namespace field;

Track MakeTrack(P property, std::vector<Track::Key> keys, std::string child = "") {
    Track t;
    t.property = property;
    t.child = std::move(child);
    t.keys = std::move(keys);
    return t;
}

AnimatorController::Transition OnTrigger(std::string from, std::string to, std::string trigger) {
    return {std::move(from),
            std::move(to),
            {{AnimatorController::Condition::Kind::Trigger, std::move(trigger)}},
            {}};
}

// Idle until "BubbleSplash" or "IceMelt"; both end by removing the bubble.
std::shared_ptr<const AnimatorController> BubbleController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto splash = AnimationClip::Make("BubbleSplash", kSplashSeconds);
        splash->tracks = {
            MakeTrack(P::Scale, {{0, {1, 0, 0}, 1, nullptr, Ease::OutQuad}, {kSplashSeconds, {1.4f, 0, 0}}}),
            MakeTrack(P::Alpha, {{0, {0.95f, 0, 0}}, {kSplashSeconds, {0, 0, 0}}})};
        auto melt = AnimationClip::Make("IceMelt", kMeltSeconds);
        melt->tracks = {
            MakeTrack(P::Scale, {{0, {1, 0, 0}, 1, nullptr, Ease::OutBack}, {kMeltSeconds, {1.25f, 0, 0}}}),
            MakeTrack(P::Rotation,
                      {{0, {0, 0, 0}}, {kMeltSeconds * 0.5f, {8, 0, 0}}, {kMeltSeconds, {-8, 0, 0}}}),
            MakeTrack(P::Color, {{0, {1, 1, 1}, 0.95f}, {kMeltSeconds, {0.8f, 0.95f, 1}, 0}})};
        auto destroy = std::make_shared<DestroyAfterAnimation>();
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "Bubble";
        ctl->states = {{"Idle", nullptr, 1, {}},
                       {"BubbleSplash", splash, 1, {destroy}},
                       {"IceMelt", melt, 1, {destroy}}};
        ctl->entry = "Idle";
        // Melt first: an ice bubble under the anchor gets both triggers and melts.
        ctl->transitions = {OnTrigger("Idle", "IceMelt", "IceMelt"),
                            OnTrigger("Idle", "BubbleSplash", "BubbleSplash")};
        ctl->triggers = {"BubbleSplash", "IceMelt"};
        return ctl;
    }();
    return c;
}

// The lock's chain shows while "Locked", once its new bubble has faded in ("Appear"); "LockBreak" throws
// it off and ends with the event "Unlocked".
std::shared_ptr<const AnimatorController> LockController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto appear = AnimationClip::Make("Appear", kLockAppearSeconds);
        appear->tracks = {MakeTrack(P::Active, {{0, {0, 0, 0}}}, "Chain")};
        auto locked = AnimationClip::Make("Locked", 1.2f, true);
        locked->tracks = {MakeTrack(P::Active, {{0, {1, 0, 0}}}, "Chain"),
                          MakeTrack(P::Scale,
                                    {{0, {1, 0, 0}, 1, nullptr, Ease::InOutQuad},
                                     {0.6f, {1.06f, 0, 0}, 1, nullptr, Ease::InOutQuad},
                                     {1.2f, {1, 0, 0}}},
                                    "Chain")};
        auto brk = AnimationClip::Make("LockBreak", kLockBreakSeconds);
        brk->tracks = {
            MakeTrack(P::Active, {{0, {1, 0, 0}}}, "Chain"),
            MakeTrack(P::Scale,
                      {{0, {1, 0, 0}, 1, nullptr, Ease::OutQuad}, {kLockBreakSeconds, {1.5f, 0, 0}}},
                      "Chain"),
            MakeTrack(P::Offset, {{0, {0, 0, 0}, 1, nullptr, Ease::InQuad}, {kLockBreakSeconds, {0, -3, 0}}},
                      "Chain"),
            MakeTrack(P::Alpha, {{0, {1, 0, 0}}, {kLockBreakSeconds, {0, 0, 0}}}, "Chain")};
        brk->events = {{kLockBreakSeconds, "Unlocked"}};
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "Lock";
        ctl->states = {{"Appear", appear, 1, {}},
                       {"Locked", locked, 1, {}},
                       {"LockBreak", brk, 1, {}},
                       {"Open", nullptr, 1, {}}};
        ctl->entry = "Appear";
        ctl->transitions = {{"Appear", "Locked", {}, 1.0f},
                            OnTrigger("Appear", "LockBreak", "LockBreak"),
                            OnTrigger("Locked", "LockBreak", "LockBreak"),
                            {"LockBreak", "Open", {}, 1.0f}};
        ctl->triggers = {"LockBreak"};
        return ctl;
    }();
    return c;
}

// "+1" floats up and fades, then removes itself.
std::shared_ptr<const AnimatorController> PlusController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto pop = AnimationClip::Make("Plus1", kPlusSeconds);
        pop->tracks = {
            MakeTrack(P::Offset,
                      {{0, {0, 0, 0}, 1, nullptr, Ease::OutQuad}, {kPlusSeconds, {0, kPlusRise, 0}}}),
            MakeTrack(P::Scale, {{0, {0.6f, 0, 0}, 1, nullptr, Ease::OutBack}, {0.15f, {1, 0, 0}}}),
            MakeTrack(P::Alpha,
                      {{0, {1, 0, 0}}, {kPlusSeconds * 0.5f, {1, 0, 0}}, {kPlusSeconds, {0, 0, 0}}})};
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "Plus1";
        ctl->states = {{"Plus1", pop, 1, {std::make_shared<DestroyAfterAnimation>()}}};
        return ctl;
    }();
    return c;
}

GameObject& BuildPlus1(Scene& s) {
    GameObject& o = s.Create("plus1");
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Find("plus1");
    r.sortingOrder = kPopupOrder;
    o.AddComponent<Animator>().runtimeAnimatorController = PlusController();
    return o;
}

GameObject& BuildShell(Scene& s) {
    GameObject& o = s.Create("shell");
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Find("shell");
    r.sortingOrder = kShellOrder;
    // Moved by its position; a trigger so the ball flies through it.
    o.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
    auto& c = o.AddComponent<CircleCollider2D>();
    c.radius = kShellRadius;
    c.isTrigger = true;
    o.AddComponent<ShellHandler>();
    return o;
}

GameObject& BuildBubble(Scene& s) {
    GameObject& o = s.Create("normalBubble");
    o.tag = "Bubble";
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Find("bubble_1");
    r.sortingOrder = kBubbleOrder;
    // Invisible until its first rise ends below the fade-in line and the fade starts at 0.05: a new row
    // never shows a frame at full alpha.
    r.color = {1, 1, 1, 0};
    // Moved by its position, solid for the ball.
    o.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
    o.AddComponent<CircleCollider2D>().radius = kBubbleRadius;
    auto& anim = o.AddComponent<Animator>();
    anim.runtimeAnimatorController = BubbleController();
    anim.SetEnabled(false); // the bubble enables it when it bursts or melts
    o.AddComponent<AudioSource>();
    auto& inducer = o.AddComponent<TraumaInducer>();
    inducer.Delay = kBubbleShakeDelay;
    inducer.MaximumStress = kBubbleShakeStress;
    inducer.Range = kBubbleShakeRange;
    auto& receiver = o.AddComponent<StressReceiver>();
    receiver.MaximumTranslationShake = kBubbleShakeMove;
    receiver.MaximumAngularShake = kBubbleShakeTurn;

    GameObject& lock = s.Create("Lock", &o);
    lock.AddComponent<SpriteRenderer>().sortingOrder = kLockOrder; // shows loseSprite at the ceiling
    auto& lockAnim = lock.AddComponent<Animator>();
    lockAnim.runtimeAnimatorController = LockController();
    lockAnim.SetEnabled(false); // only lock bubbles enable it
    lock.AddComponent<LockBubbleUnlocker>();
    GameObject& chain = s.Create("Chain", &lock);
    auto& chainR = chain.AddComponent<SpriteRenderer>();
    chainR.sprite = Sprite::Find("lock");
    chainR.sortingOrder = kLockOrder;
    chain.SetActive(false);

    auto& h = o.AddComponent<NormalBubbleHandler>();
    h.loseSprite = Sprite::Find("lock_lose");
    h.lockGameobject = &lock;
    h.plus1 = Resources::Load("Prefab/plus1");
    h.shell = Resources::Load("Prefab/shell");
    h.splashSound = Audio::Clip("pop");
    h.iceSound = Audio::Clip("ice");
    h.chainBreak = Audio::Clip("chain");
    const Sprite** numbers[] = {&h._1, &h._2, &h._3, &h._4, &h._5, &h._6, &h._7, &h._8, &h._9};
    for (int n = 1; n <= 9; ++n) *numbers[n - 1] = Sprite::Find("bubble_" + std::to_string(n));
    h._10 = Sprite::Find("bubble_ice");
    return o;
}

} // namespace

void RegisterFieldTemplates() {
    Resources::Register("Prefab/plus1", BuildPlus1);
    Resources::Register("Prefab/shell", BuildShell);
    Resources::Register("Prefab/normalBubble", BuildBubble);
}

} // namespace tp
