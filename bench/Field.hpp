// The play field as the game's own scene code builds it, described plainly, so that the engine, bare
// Box2D and a peer engine step the same field: the walls, roof, floor and ceiling of the play scene,
// the ten rows the field can hold, five bubbles in each (50), and the ball at its home, launched
// at the game's force and as lively as its bounciness gets.
//
// Keep-in-play: the ball is sent home and launched again when it enters the floor's trigger (as the
// game's floor does) or leaves the walls and roof, and at the end of every round (3 s, about a round
// of the game), each round launched at the next of five aims: so every engine steps the same rounds
// over and over instead of wandering into a state of its own. Every engine counts the ball's solid
// contacts that begin, so that two runs are compared only when they did the same work.
//
//     FieldLayout f = PlayFieldLayout(1080, 1920);
//     BenchField engine(f);          // the engine's objects: f.Step() is one whole frame
#pragma once

#include "engine/core/Math.hpp"
#include "engine/object/Engine.hpp"

#include <string>
#include <vector>

namespace tp {

class GameObject;

struct FieldBox {
    std::string name, tag;
    Vec2 centre, size; ///< world units
    bool trigger = false;
};

struct FieldLayout {
    int screenWidth = 0, screenHeight = 0;
    std::vector<FieldBox> boxes;
    std::vector<Vec2> bubbles; ///< centres, world units
    float bubbleRadius = 0;
    float rise = 0; ///< world units a row rises per round
    float riseSeconds = 0;
    Vec2 home;
    float ballRadius = 0, bounciness = 0, friction = 0, mass = 0, drag = 0, maxSpeed = 0;
    std::vector<Vec2> launches; ///< the ball's velocity at each round's launch, units per second
    long roundSteps = 0;
    float otherFriction = 0; ///< friction of every shape but the ball's (the engine's default)
    Vec2 gravity;
    float restitutionThreshold = 0;
    float stepSeconds = 0;
    float left = 0, right = 0, top = 0, bottom = 0; ///< past these the ball has left the field
    float metresPerUnit = 0;                        ///< the engine's scale to Box2D's metres

    bool Outside(Vec2 p) const { return p.x < left || p.x > right || p.y > top || p.y < bottom; }
    /// The bubbles' offset from their rows in a step of the moving field: a rise and back, over and over.
    float RiseVelocity(long step) const;
    std::string Json() const;
};

/// The play scene entered afresh and played to eight rows of bubbles (one below the ceiling's warning
/// zone), with its own behaviours: the busiest field a game shows.
void FillPlayField(Engine& engine);

/// The field of the play scene built for a screen of this size.
FieldLayout PlayFieldLayout(int screenWidth, int screenHeight);

/// The field as the engine's objects; the ball keeps itself in play.
class BenchField {
  public:
    explicit BenchField(const FieldLayout& layout, bool moving = false);
    ~BenchField();
    Engine engine;
    const FieldLayout layout;
    const bool moving;
    std::vector<GameObject*> bubbles;
    GameObject* ball = nullptr;
    long returns = 0; ///< times the ball reached the floor or left the field
    long step = 0;
    /// One whole frame of the engine (one fixed step), the bubbles moved first when the field moves.
    void Frame();
};

} // namespace tp
