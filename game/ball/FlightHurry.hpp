// FlightHurry: a long flight goes faster while the player holds a finger on the screen.
//
// Once the ball has been in flight for `hurryAfter` seconds of game time, a finger held anywhere runs
// `ticksPerFrame` ticks in each frame of the display (Engine::SetSpeed) until the ball is home or the
// finger lifts. Only the pace changes: the ticks, the touches they read and the game they play are the
// same, so a hurried game hashes and replays as an unhurried one. The ball takes no touch in flight, so
// the held finger aims nothing; at home it launches nothing either, as its touch-down was never seen.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class FlightHurry : public Behaviour {
  public:
    // Set with the scene.
    float hurryAfter = 3;  ///< seconds of flight before a held finger hurries it
    int ticksPerFrame = 3; ///< ticks per tick of display time while hurried

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool hurrying() const { return hurrying_; }

  private:
    void Hurry(bool on);

    bool flying_ = false;
    double flightStart_ = 0; ///< game time of the launch
    bool hurrying_ = false;
};

} // namespace tp
