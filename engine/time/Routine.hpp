// Routines: timed behaviour steps as C++20 coroutines.
//
//     Routine BubbleMover() {
//         while (moveTime < moveDuration) { ...; co_await NextFrame{}; }
//         co_await Wait{0.7f};          // seconds of game time
//     }
//     StartCoroutine(BubbleMover());    // the first step runs right here
//
// A routine belongs to the component that started it and ends when that
// component stops it (StopCoroutine, StopAllCoroutines), when its object is
// deactivated, or when its object is destroyed. A Wait of s seconds resumes on
// the first frame at which at least s seconds have passed since the wait began;
// NextFrame resumes on the next frame. Routines resume after every behaviour's
// per-frame hook, in the order they were started.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
namespace tp::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace tp::coro
#else
#include <experimental/coroutine>
namespace tp::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace tp::coro
#endif

namespace tp {

struct Wait {
    float seconds;
};
struct NextFrame {};

class Routine {
  public:
    struct promise_type {
        std::int64_t waitTicks = 0; ///< set by the last co_await
        bool nextFrame = false;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        coro::suspend_always await_transform(Wait w);
        coro::suspend_always await_transform(NextFrame) {
            nextFrame = true;
            waitTicks = 0;
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

/// Names one started routine, for StopCoroutine. Empty once the routine has ended.
struct RoutineHandle {
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

} // namespace tp
