// TriggerPass: which shapes overlap a trigger shape, worked out after each physics step.
//
// Every trigger shape is tested against the shapes its bounding box meets in
// Box2D's broadphase (exact circle/box overlap), for every pair of body types,
// static ones included. Shapes of one body never trigger each other. Overlaps
// change only where a shape moved: a pair of two shapes whose boxes are where
// they were keeps its state, and a trigger that stayed is tested against the
// shapes that moved instead of querying the broadphase. The overlaps that began
// and ended since the pass before wait, ordered by the shapes' registration,
// until PhysicsWorld takes them to deliver.
//
//     pass.Add(shape);           // in registration order
//     pass.Run(world);           // after Box2D's step
//     pass.Take(leaves, enters);
#pragma once

#include "engine/object/Object.hpp"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace tp {

class Collider2D;

class TriggerPass {
  public:
    /// A shape in its body's frame, metres and radians.
    struct Geometry {
        bool circle = true;
        b2Vec2 center{0, 0};
        float radius = 0;
        b2Vec2 half{0, 0};
        float angle = 0;
        b2Rot rot{0.0f}; ///< of angle, kept so that placing a box costs no sine
    };
    /// What the pass reads of a registered shape (PhysicsWorld's record of it derives from this).
    struct Shape {
        Collider2D* c = nullptr;
        std::uint64_t serial = 0;     ///< registration order, never reused
        b2Fixture* fixture = nullptr; ///< null: not in the world this step
        Geometry geom;
        bool trigger = false;
        // Where the pass last saw the shape: one whose box has not changed keeps its overlaps.
        b2AABB seen{{0, 0}, {-1, -1}}; ///< empty: new or rebuilt, seen nowhere yet
        bool moved = true;
    };
    struct Pair {
        std::uint64_t sa, sb;               // registration serials, sa < sb
        ObjectId a, b;                      // collider ids
        Shape *ra = nullptr, *rb = nullptr; // while both are registered (their removal drops the pair)
        bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool operator==(const Pair& o) const { return sa == o.sa && sb == o.sb; }
    };

    /// A shape registered, after every shape before it.
    void Add(Shape& shape);
    /// The shape leaves: its overlaps end silently.
    void Remove(const Shape& shape);
    /// Finds this step's overlaps; those that began and ended are added to the ones not taken yet.
    void Run(b2World& world);
    /// Hands over the overlaps that ended and began, each in registration order.
    void Take(std::vector<Pair>& leaves, std::vector<Pair>& enters);
    std::size_t OverlapCount() const { return overlaps_.size(); }

  private:
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };
    std::vector<Shape*> shapes_; // registration order
    std::vector<Pair> overlaps_; // sorted
    std::vector<Pair> enters_, leaves_;
    Query query_;
    std::vector<Pair> found_;
    std::vector<Shape*> movers_;
};

} // namespace tp
