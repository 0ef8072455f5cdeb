#include "game/ball/FlightHurry.hpp"

#include "engine/input/Input.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/time/Time.hpp"
#include "game/core/Trace.hpp"

namespace tp {

void FlightHurry::Update() {
    // In flight the ball's body is free; at home, and while it waits for the rise, it is frozen.
    auto* body = GetComponent<Rigidbody2D>();
    bool flying = body && !body->frozen();
    if (flying && !flying_) flightStart_ = Time::time();
    flying_ = flying;
    Hurry(flying && Time::time() - flightStart_ >= hurryAfter && Input::touchCount() > 0);
}

void FlightHurry::OnDisable() {
    flying_ = false;
    Hurry(false); // hidden at the game over or for an anchor round
}

void FlightHurry::OnDestroy() {
    Hurry(false); // the scene is left mid-flight
}

void FlightHurry::Hurry(bool on) {
    if (on == hurrying_) return;
    hurrying_ = on;
    int speed = on ? ticksPerFrame : 1;
    if (Engine* e = Engine::TryCurrent()) e->SetSpeed(speed);
    Trace::Event("hurry", {{"speed", speed}});
}

} // namespace tp
