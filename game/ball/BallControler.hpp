// BallControler: the player's ball, aimed by touch and launched by one impulse.
//
// The ball waits frozen at home. A finger down outside the "TouchCollider"
// box shows the aim dots (BallVFX) and measures the aim in viewport units;
// lifting it launches the ball. The ball comes home through the floor
// (BottomWall calls ReturnHome) or after 2 s without touching a bubble (the
// countdown); either way the hub's onGeneratBubble starts the next round.
// Touches come back only when the ball is home and every bubble has ended its
// rise (the last bubble to end it calls AllowTouchIfHome): never in flight, never while
// the next row is still moving, and not before the first row has risen.
// Every contact of a flight makes the bounce material livelier.
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

#include <memory>
#include <vector>

namespace tp {

class BallVFX;
class Camera;
class PhysicsMaterial2D;
class Rigidbody2D;
class TrailRenderer;

class BallControler : public Behaviour {
  public:
    static constexpr Vec3 kHome{0, 62.7f, 0}; ///< world units
    static constexpr float kUpwardExtra = 15; ///< added to Force for an aim above the ball
    static constexpr float kHomeBounciness = 0.57f;

    float Force = 0;   ///< launch impulse for a unit direction, kg x world units / s
    int ballPower = 1; ///< taken off a bubble's number per hit (2 to 4 with a fireball)
    bool touchAllowed =
        false;               ///< touches are handled only while true: set when a rise ends with the ball home
    bool inFlight = false;   ///< launched and not home yet: no rise may make the ball touchable meanwhile
    bool endAllowed = false; ///< a lifted finger launches only while true
    std::shared_ptr<PhysicsMaterial2D> bounceMaterial; ///< the ball's bounce material
    Vec3 startPos;                                     ///< the ball in viewport units at the last touch-down
    Vec3 direction;                                    ///< the aim, viewport units
    Ref<Rigidbody2D> p_rigid2D;
    Ref<Camera> p_cam;
    int time = 0; ///< whole seconds counted since the last reset
    Ref<BallVFX> ballVFX;

    void Awake() override;
    void GetComponents();
    void Update() override;
    void HandleMovement(const Touch& touch);
    void MovePlayerInDirection();
    Routine BallCountDowner();
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnDisable() override;
    /// Makes the ball touchable unless it is in flight (the last bubble to end a round's rise calls it).
    void AllowTouchIfHome();
    /// Takes the aim dots off the screen if they are shown (an aim that ends without a launch).
    void HideAim();

    /// The return-home sequence (trails, place, power, freeze, pitch, ready
    /// animation) ending with onGeneratBubble; `cause` ("floor", "countdown") goes to the trace.
    void ReturnHome(const char* cause);
    /// The trail effects among the ball's children, in order.
    std::vector<TrailRenderer*> Trails() const;
};

} // namespace tp
