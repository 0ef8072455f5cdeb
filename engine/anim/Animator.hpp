// Animation: controllers, clips and the Animator component.
//
// An AnimatorController is a shared asset: states (each with a clip and a
// speed), transitions fired by named triggers, booleans, or "when the clip has
// played" (exit time), an entry state, behaviours attached to states (told when
// the state is entered, with its length), and clip events that call a named
// operation on the animated object (GameObject::SendMessage) at a time in the
// clip. Clips animate scale, position offset, rotation, colour and alpha (of
// the object's SpriteRenderer or interface Image/Text), sprite frames and the
// active flag of the object or a child, with easing.
//
// A trigger set while no transition of the current state uses it stays set
// until one does. A disabled Animator holds its pose.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Engine.hpp"
#include "engine/render/Sprite.hpp"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tp {

class Animator;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, OutBounce, Step };

/// One animated property over the clip: keys at times (seconds).
struct Track {
    enum class Property {
        Scale,    ///< uniform scale factor (x and y)
        ScaleXY,  ///< x and y separately (value.x, value.y)
        Offset,   ///< position offset from the rest position, world units or reference pixels
        Rotation, ///< degrees about z
        Color,    ///< rgba multiplier of the renderer/image/text colour
        Alpha,    ///< alpha only
        Sprite,   ///< sprite frames (sprite keys)
        Active,   ///< active flag (value.x > 0.5)
    };
    Property property = Property::Scale;
    std::string child; ///< path of a child object ("" = the animated object itself)
    struct Key {
        float time;
        Vec3 value;      ///< x (scalars), xy (offsets), or rgb + w in alpha for Color
        float alpha = 1; ///< Color keys: alpha
        const Sprite* sprite = nullptr;
        Ease ease = Ease::Linear; ///< easing from this key to the next
    };
    std::vector<Key> keys;
};

struct AnimationClip {
    std::string name;
    float length = 0; ///< seconds
    bool loop = false;
    std::vector<Track> tracks;
    struct Event {
        float time;           ///< seconds into the clip
        std::string function; ///< operation called on the animated object
    };
    std::vector<Event> events;

    /// A clip with no tracks yet; length in seconds.
    static std::shared_ptr<AnimationClip> Make(std::string name, float length, bool loop = false) {
        auto c = std::make_shared<AnimationClip>();
        c->name = std::move(name);
        c->length = length;
        c->loop = loop;
        return c;
    }
};

struct AnimatorStateInfo {
    std::string name;
    float length = 0; ///< seconds: clip length at the state's speed
};

/// Attached to a state: told each time the state is entered.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
};

struct AnimatorController {
    struct Condition {
        enum class Kind { Trigger, BoolTrue, BoolFalse } kind = Kind::Trigger;
        std::string parameter;
    };
    struct Transition {
        std::string from; ///< "" or "*" = any state
        std::string to;
        std::vector<Condition> conditions; ///< all must hold
        std::optional<float> exitTime;     ///< fraction of the clip that must have played
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip; ///< may be empty: a still state
        float speed = 1;
        std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
    };
    std::string name;
    std::vector<State> states;
    std::string entry; ///< name of the entry state (default: the first)
    std::vector<Transition> transitions;
    std::vector<std::string> triggers; ///< declared parameters
    std::vector<std::string> booleans;
};

class Animator final : public Component {
  public:
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    /// Swaps the controller asset; the new one starts from its entry state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return stateTime_; } ///< seconds in the current state

    /// Advances the state machine (the animation module calls it once per frame).
    void Tick(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Rest {
        GameObject* target;
        Track::Property property;
        Vec3 value;
        Color color;
        const Sprite* sprite;
        bool active;
        Vec3 appliedOffset; ///< Offset tracks move the object by differences, so code may move it too
    };
    const AnimatorController::State* FindState(const std::string& name) const;
    void Enter(const AnimatorController::State& s);
    void Apply(const AnimatorController::State& s, float t);
    Rest& RestOf(GameObject* target, Track::Property p);
    void RestoreTouched();

    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::string state_;
    float stateTime_ = 0;
    bool entered_ = false;
    std::vector<Rest> rests_;
    friend class AnimationSystem;
};

/// Ticks every enabled Animator once per frame (after the routines).
class AnimationSystem : public Module {
  public:
    explicit AnimationSystem(Engine&) {}
    int Order() const override { return 10; }
    void OnLateFrame(float seconds) override;
    void Add(Animator* a);
    void Remove(Animator* a);

  private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> ticking_; ///< this frame's copy, kept to reuse its memory
};

} // namespace tp
