#include "engine/physics/TriggerPass.hpp"

#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

namespace tp {
namespace {

// Up to this many moved shapes, a trigger that stayed tests them one by one instead of querying.
constexpr std::size_t kFewMovers = 16;

// A shape placed in the world (metres).
struct WorldShape {
    bool circle;
    b2Vec2 c;
    float r;
    b2Vec2 half;
    b2Rot q;
};

bool CircleBox(b2Vec2 c, float r, const WorldShape& box) {
    b2Vec2 local = b2MulT(box.q, c - box.c);
    b2Vec2 clamped{std::clamp(local.x, -box.half.x, box.half.x),
                   std::clamp(local.y, -box.half.y, box.half.y)};
    return b2DistanceSquared(local, clamped) < r * r;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
    b2Vec2 axes[4] = {a.q.GetXAxis(), a.q.GetYAxis(), b.q.GetXAxis(), b.q.GetYAxis()};
    b2Vec2 d = b.c - a.c;
    for (const b2Vec2& n : axes) {
        float ra =
            a.half.x * std::abs(b2Dot(a.q.GetXAxis(), n)) + a.half.y * std::abs(b2Dot(a.q.GetYAxis(), n));
        float rb =
            b.half.x * std::abs(b2Dot(b.q.GetXAxis(), n)) + b.half.y * std::abs(b2Dot(b.q.GetYAxis(), n));
        if (std::abs(b2Dot(d, n)) >= ra + rb) return false;
    }
    return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (a.circle && b.circle) return b2DistanceSquared(a.c, b.c) < (a.r + b.r) * (a.r + b.r);
    if (a.circle) return CircleBox(a.c, a.r, b);
    if (b.circle) return CircleBox(b.c, b.r, a);
    return BoxBox(a, b);
}

// The body a shape is on: shapes of one body never trigger each other.
const b2Body* BodyOf(const TriggerPass::Shape& s) {
    return s.fixture->GetBody();
}

WorldShape Place(const TriggerPass::Shape& s) {
    const b2Transform& xf = s.fixture->GetBody()->GetTransform();
    WorldShape w;
    w.circle = s.geom.circle;
    w.c = b2Mul(xf, s.geom.center);
    w.r = s.geom.radius;
    w.half = s.geom.half;
    w.q = s.geom.circle ? xf.q : b2Mul(xf.q, s.geom.rot);
    return w;
}

void AddIfOverlapping(std::vector<TriggerPass::Pair>& found, TriggerPass::Shape& t, const WorldShape& ts,
                      TriggerPass::Shape& o) {
    if (!Overlap(ts, Place(o))) return;
    if (t.serial < o.serial)
        found.push_back({t.serial, o.serial, t.c->Id(), o.c->Id(), &t, &o});
    else
        found.push_back({o.serial, t.serial, o.c->Id(), t.c->Id(), &o, &t});
}

bool SameBox(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x == b.lowerBound.x && a.lowerBound.y == b.lowerBound.y &&
           a.upperBound.x == b.upperBound.x && a.upperBound.y == b.upperBound.y;
}

} // namespace

void TriggerPass::Add(Shape& shape) {
    shapes_.push_back(&shape);
}

void TriggerPass::Remove(const Shape& shape) {
    std::uint64_t s = shape.serial;
    overlaps_.erase(std::remove_if(overlaps_.begin(), overlaps_.end(),
                                   [s](const Pair& p) { return p.sa == s || p.sb == s; }),
                    overlaps_.end());
    shapes_.erase(std::find(shapes_.begin(), shapes_.end(), &shape));
}

void TriggerPass::Take(std::vector<Pair>& leaves, std::vector<Pair>& enters) {
    leaves.swap(leaves_);
    enters.swap(enters_);
}

void TriggerPass::Run(b2World& world) {
    auto& found = found_;
    auto& movers = movers_;
    found.clear();
    movers.clear();
    for (Shape* rp : shapes_) {
        Shape& c = *rp;
        if (!c.fixture) continue;
        const b2AABB& box = c.fixture->GetAABB(0);
        c.moved = !SameBox(box, c.seen);
        c.seen = box;
        if (c.moved) movers.push_back(&c);
    }
    for (const Pair& p : overlaps_)
        if (p.ra->fixture && p.rb->fixture && !p.ra->moved && !p.rb->moved) found.push_back(p);
    for (Shape* rp : shapes_) {
        Shape& t = *rp;
        if (!t.trigger || !t.fixture) continue;
        WorldShape ts = Place(t);
        const b2AABB& tbox = t.fixture->GetAABB(0);
        if (!t.moved && movers.size() <= kFewMovers) {
            for (Shape* o : movers)
                if (o != &t && BodyOf(*o) != BodyOf(t) && b2TestOverlap(tbox, o->fixture->GetAABB(0)))
                    AddIfOverlapping(found, t, ts, *o);
            continue;
        }
        query_.found.clear();
        world.QueryAABB(&query_, tbox);
        for (b2Fixture* f : query_.found) {
            auto* o = reinterpret_cast<Shape*>(f->GetUserData().pointer);
            if (!o || o == &t || BodyOf(*o) == BodyOf(t)) continue;
            if (!t.moved && !o->moved) continue;                                     // kept above
            if (t.moved && o->trigger && o->moved && o->serial < t.serial) continue; // its own query finds it
            AddIfOverlapping(found, t, ts, *o);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::size_t i = 0, j = 0;
    while (i < overlaps_.size() || j < found.size()) {
        if (j == found.size() || (i < overlaps_.size() && overlaps_[i] < found[j]))
            leaves_.push_back(overlaps_[i++]);
        else if (i == overlaps_.size() || found[j] < overlaps_[i])
            enters_.push_back(found[j++]);
        else
            ++i, ++j;
    }
    overlaps_.swap(found);
}

} // namespace tp
