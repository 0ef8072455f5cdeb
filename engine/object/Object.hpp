// Object identity and handles.
//
// Every GameObject and every Component is an Object with an ObjectId: an index
// into one process-wide slot table plus a generation. A Ref<T> holds only the id
// and resolves it on every use, so a handle to a destroyed object reads as empty
// instead of dangling (the same idea as Box2D v3's body ids). Generations never
// repeat within a process, so a handle from an earlier engine (an earlier test)
// never resolves to an object of a later one.
//
//     Ref<BallControler> ball = ...;
//     if (auto* b = ball.Get()) b->touchAllowed = true;   // empty once destroyed
//
// A reference the scene always sets is read with MustGet(): an empty one is a fault in the scene's
// wiring, which the assertion names (the caller's file and line) where assertions are on; where
// they are off it reads as nullptr, so the caller keeps its guard and a player's game goes on.
#pragma once

#include "engine/core/Assert.hpp"

#include <cstdint>
#include <vector>

namespace tp {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; ///< 0 is never used: a default id is empty.
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    /// The live object behind an id, or nullptr.
    static Object* Resolve(ObjectId id);

  private:
    ObjectId id_;
};

/// A weak, checked handle to an Object of type T.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* p) : id_(p ? p->Id() : ObjectId{}) {}
    Ref(const T& p) : id_(p.Id()) {}
    template <class U>
    Ref(const Ref<U>& o) requires std::is_convertible_v<U*, T*> : id_(o.Id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    /// Get() for a reference the scene must have set. An object destroyed since still reads as
    /// nullptr (scenes tear down in any order): only a reference never set is a fault.
    T* MustGet(const char* file = __builtin_FILE(), int line = __builtin_LINE()) const {
        if (!id_) AssertUnset(file, line);
        return Get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }

  private:
    static void AssertUnset(const char* file, int line) {
#if TIDEPOP_ASSERTS
        AssertFailed(file, line, "MustGet()", "a reference the scene must set was never set");
#endif
    }
    ObjectId id_;
};

} // namespace tp
