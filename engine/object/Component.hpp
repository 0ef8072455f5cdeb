// Components and behaviours.
//
// A Component lives on one GameObject and is owned by it. The engine calls its
// life-cycle hooks at fixed moments (see Engine.hpp for the frame order):
//
//   Awake        once, when the object is first active in the hierarchy (for a
//                scene or a template, after every object of it exists)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update, after every object of its scene exists
//   Update       every frame while active and enabled
//   OnDisable    each time it stops being active and enabled (also before destruction)
//   OnDestroy    once, when its object is destroyed (only if it was awoken)
//   OnCollisionEnter2D / OnTriggerEnter2D / OnTriggerExit2D   after a physics step
//
// A Behaviour is a component written by the game; it adds timed routines
// (Routine.hpp) and calls of operations by name (animation events, delayed calls).
#pragma once

#include "engine/object/Object.hpp"
#include "engine/time/Routine.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace tp {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Active in the hierarchy and enabled: the state in which Update runs.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

    /// Runs the operation named `op` if this component has one (animation events,
    /// Invoke by name, SendMessage). Returns whether it did.
    virtual bool Call(std::string_view op) { return false; }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false; ///< OnEnable called and OnDisable not yet
};

class Behaviour : public Component {
  public:
    /// Starts a routine owned by this behaviour; its first step runs inside this
    /// call. Nothing starts while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    /// Calls the operation `op` (see Call) after `seconds` of game time.
    RoutineHandle Invoke(std::string op, float seconds);
    /// Calls `fn` after `seconds` of game time (ends with this behaviour like a routine).
    RoutineHandle InvokeFn(std::function<void()> fn, float seconds);
};

/// `c` as a T, or null: dynamic_cast, but for a final T one comparison of the type, since every
/// frame asks each object's components what they are (a miss through dynamic_cast walks the classes).
template <class T>
T* ComponentAs(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Plain>)
        return c && typeid(*c) == typeid(Plain) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

} // namespace tp
