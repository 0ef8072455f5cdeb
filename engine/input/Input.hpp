// Input: touches, refreshed once per frame.
//
// Sources (SDL finger events, the mouse as touch 0 on desktop, and the
// injection calls that tests, replays and the autoplayer use) all queue raw
// events; at the start of each frame the queue becomes this frame's touches.
// Each finger changes phase at most once per frame, so a finger that goes down
// and up between two frames is seen as Began in one frame and Ended in the next.
// A finger held still is Stationary. Positions are screen pixels with the
// origin at the lower-left corner.
//
// The system's requests that go with the touches (the back gesture, the
// program leaving the screen) are queued the same way (Back(), Hidden()) and
// handed to AppLifecycle when the frame reads its input, so a recorded run
// plays them back on the same frame.
//
//     if (Input::touchCount() > 0) { Touch t = Input::GetTouch(0); ... }
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Signal.hpp"
#include "engine/object/Engine.hpp"

#include <cmath>
#include <deque>
#include <functional>
#include <vector>

namespace tp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;      ///< screen pixels, origin lower-left
    Vec2 deltaPosition; ///< pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

const char* ToString(TouchPhase p);

class Input : public tp::Module {
  public:
    explicit Input(Engine& engine) : engine_(engine) {}
    int Order() const override { return -100; }
    void OnInput() override;

    enum class Kind { Down, Move, Up, Cancel, Back, Hidden };
    struct Event {
        Kind kind;
        int finger;
        Vec2 position; ///< screen pixels, origin lower-left
    };
    /// Queues a raw event; it shows in the touches of the next frame (or later,
    /// if the finger already changed phase in that frame).
    /// Positions are kept to an eighth of a pixel (far finer than a finger), so a recorded game carries each
    /// step of a drag in a byte or two, exactly as the game read it.
    void Queue(Event e) {
        e.position = {std::nearbyint(e.position.x * 8) / 8, std::nearbyint(e.position.y * 8) / 8};
        onQueued.Emit(e);
        queue_.push_back(e);
    }
    /// Sees every event as it is queued, whatever its source (the recorders listen here).
    Signal<const Event&> onQueued;
    void Down(int finger, Vec2 p) { Queue({Kind::Down, finger, p}); }
    void Move(int finger, Vec2 p) { Queue({Kind::Move, finger, p}); }
    void Up(int finger, Vec2 p) { Queue({Kind::Up, finger, p}); }
    void Cancel(int finger, Vec2 p) { Queue({Kind::Cancel, finger, p}); }
    /// The system's back gesture (Escape, the Android back key, the installed page's back).
    void Back() { Queue({Kind::Back, 0, {}}); }
    /// The program left the screen (minimised, page hidden, sent to the background).
    void Hidden() { Queue({Kind::Hidden, 0, {}}); }

    const std::vector<Touch>& touches() const { return touches_; }
    /// Events queued but not read yet (a finger that changed phase twice in one frame).
    const std::deque<Event>& pending() const { return queue_; }
    /// Puts touches and unread events where another run's were (a replay that starts mid-run).
    void Restore(std::vector<Touch> touches, std::deque<Event> pending) {
        touches_ = std::move(touches);
        queue_ = std::move(pending);
    }

    static int touchCount();
    static Touch GetTouch(int index);
    /// The running engine's input module.
    static Input& Get();

  private:
    Engine& engine_;
    std::deque<Event> queue_;
    std::vector<Touch> touches_;
};

} // namespace tp
