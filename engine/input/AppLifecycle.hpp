// AppLifecycle: what the system asks of the running program, for the game to act on.
//
// The backends report three things. Back and Hidden come through Input's queue
// (Input::Back, Input::Hidden) and are emitted when a frame reads its input;
// Leaving is called at once, since no frame may follow it.
//   Back()     the system's back gesture: Escape, the Android back key, the
//              browser's back button in the installed page
//   Hidden()   the program left the screen (window minimised, page hidden,
//              phone app sent to the background); it may come back
//   Leaving()  the program is about to end: the window closed, SIGTERM or
//              SIGINT, the page left for good (pagehide), Android terminating.
//              Not when a scripted run (--seconds, --frames) reaches its end.
// The game connects to the signals. Where the platform has a back of its own
// (Android's back key, the installed page's back) the backends give it to the
// game only while onBack has a handler; otherwise it does what it does in
// every app.
//
//     auto& app = Engine::Current().Module<AppLifecycle>();
//     int id = app.onBack.Connect([] { ... });
//     app.onBack.Disconnect(id);
#pragma once

#include "engine/core/Signal.hpp"
#include "engine/object/Engine.hpp"

namespace tp {

class AppLifecycle : public tp::Module {
  public:
    explicit AppLifecycle(Engine&) {}

    Signal<> onBack;
    Signal<> onHidden;
    Signal<> onLeaving;

    void Back() { onBack.Emit(); }
    void Hidden() { onHidden.Emit(); }
    void Leaving() { onLeaving.Emit(); }
};

} // namespace tp
