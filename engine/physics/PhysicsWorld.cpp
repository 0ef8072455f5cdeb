#include "engine/physics/PhysicsWorld.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/physics/TriggerPass.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tp {
using Geometry = TriggerPass::Geometry;

namespace {

constexpr float kM = PhysicsWorld::kMetresPerUnit;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kMinExtent = 0.001f; // metres: Box2D rejects empty shapes

b2Vec2 ToB2(Vec2 v) {
    return {v.x * kM, v.y * kM};
}
Vec2 FromB2(b2Vec2 v) {
    return {v.x / kM, v.y / kM};
}

float WrapAngle(float a) {
    const float pi = 3.14159265358979f;
    a = std::fmod(a + pi, 2 * pi);
    if (a < 0) a += 2 * pi;
    return a - pi;
}

// A child's shape, recomputed through the world, wobbles by rounding as its body
// turns; rebuilding it would end and begin its contacts. A tenth of a millimetre
// is no change.
bool Near(const Geometry& a, const Geometry& b) {
    const float e = 1e-4f; // metres
    return a.circle == b.circle && std::abs(a.center.x - b.center.x) <= e &&
           std::abs(a.center.y - b.center.y) <= e && std::abs(a.radius - b.radius) <= e &&
           std::abs(a.half.x - b.half.x) <= e && std::abs(a.half.y - b.half.y) <= e &&
           std::abs(WrapAngle(a.angle - b.angle)) <= 1e-5f;
}

} // namespace

struct PhysicsWorld::Impl {
    struct BodyRec;

    // The collider, its serial, fixture, geometry and trigger state: what the trigger pass reads.
    struct ColliderRec : TriggerPass::Shape {
        bool isCircle;
        BodyRec* host = nullptr;
        std::uint64_t ownVersion = 0, hostVersion = 0;
        // fields as last applied
        float radius = 0;
        Vec2 size, offset;
        std::shared_ptr<PhysicsMaterial2D> material;
        std::uint64_t materialVersion = 0;
        float threshold = 0;
        std::size_t index = 0; // in colliders
    };

    struct BodyRec {
        b2Body* body = nullptr;
        Rigidbody2D* rb = nullptr; // nullptr: the static body of an object without a Rigidbody2D
        GameObject* object = nullptr;
        std::uint64_t poseVersion = 0;
        int shapes = 0;
        bool driven = false; // a kinematic body given a velocity to reach its Transform
        bool massDirty = true;
        float mass = -1;
        std::size_t index = 0; // in bodies
    };

    struct CollisionEvent {
        ObjectId a, b;
        std::uint64_t sa, sb;
        Vec2 point, velA, velB;
    };

    using Pair = TriggerPass::Pair;

    // Fixtures carry their shape's record, as the trigger pass reads it.
    static ColliderRec* RecOf(b2Fixture* f) {
        return static_cast<ColliderRec*>(reinterpret_cast<TriggerPass::Shape*>(f->GetUserData().pointer));
    }

    class Listener : public b2ContactListener, public b2ContactFilter {
      public:
        explicit Listener(Impl& impl) : impl_(impl) {}
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            // Triggers are the engine's own (the trigger pass): Box2D needs no contacts for them.
            if (a->IsSensor() || b->IsSensor()) return false;
            return b2ContactFilter::ShouldCollide(a, b);
        }
        void BeginContact(b2Contact* contact) override {
            auto* ra = RecOf(contact->GetFixtureA());
            auto* rb = RecOf(contact->GetFixtureB());
            if (!ra || !rb) return;
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            b2Vec2 p = contact->GetManifold()->pointCount > 0
                           ? wm.points[0]
                           : contact->GetFixtureA()->GetBody()->GetPosition();
            b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
            b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
            impl_.collisions.push_back(
                {ra->c->Id(), rb->c->Id(), ra->serial, rb->serial, FromB2(p), FromB2(va), FromB2(vb)});
        }
        // A bounciness above 1 multiplies speed at every impact; inside one step the
        // ball could ping-pong between a bubble and a wall, faster each time, until
        // Box2D gives up its sub-steps and lets it tunnel. So an impact never sends a
        // capped body out faster than its maxSpeed.
        void PreSolve(b2Contact* contact, const b2Manifold*) override {
            b2Fixture* fa = contact->GetFixtureA();
            b2Fixture* fb = contact->GetFixtureB();
            float e = b2MixRestitution(fa->GetRestitution(), fb->GetRestitution());
            if (e <= 1) {
                contact->SetRestitution(e);
                return;
            }
            float cap = std::max(CapOf(fa), CapOf(fb)) * kM;
            if (cap > 0) {
                b2WorldManifold wm;
                contact->GetWorldManifold(&wm);
                b2Vec2 p = wm.points[0];
                b2Vec2 dv = fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                            fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
                float approach = -b2Dot(dv, wm.normal);
                if (approach * e > cap) e = std::max(1.0f, cap / approach);
            }
            contact->SetRestitution(e);
        }
        static float CapOf(b2Fixture* f) {
            auto* rec = RecOf(f);
            if (!rec || !rec->host || !rec->host->rb || f->GetBody()->GetType() != b2_dynamicBody) return 0;
            return rec->host->rb->maxSpeed;
        }
        // EndContact is not needed: leaves are for triggers only, and those are ours.
      private:
        Impl& impl_;
    };

    PhysicsWorld& owner;
    b2World world{b2Vec2(0, -9.81f * kM)};
    Listener listener{*this};
    std::vector<std::unique_ptr<ColliderRec>> colliders; // registration order
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<const GameObject*, BodyRec*> hosts;
    TriggerPass triggers;
    std::vector<CollisionEvent> collisions;
    std::uint64_t nextSerial = 1;
    Stats stats;
    std::uint64_t hierarchy = 0; ///< GameObject::HierarchyVersion() at the last sync
    bool ownersDirty = false;
    float lastStep = 1.0f / 60.0f;

    explicit Impl(PhysicsWorld& o) : owner(o) {
        world.SetContactListener(&listener);
        world.SetContactFilter(&listener);
    }

    ~Impl() {
        // Box2D frees its own bodies; the components must not keep our records.
        for (auto& c : colliders) c->c->physics_ = nullptr;
        for (auto& b : bodies)
            if (b->rb) b->rb->physics_ = nullptr;
    }

    static ColliderRec* RecOf(const Collider2D& c) { return static_cast<ColliderRec*>(c.physics_); }
    static BodyRec* RecOf(const Rigidbody2D& rb) { return static_cast<BodyRec*>(rb.physics_); }

    // ---- bodies ------------------------------------------------------------

    static b2BodyType WantedType(const Rigidbody2D& rb) {
        if (rb.frozen()) return b2_staticBody;
        switch (rb.bodyType) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        }
        return b2_staticBody;
    }

    b2Body* CreateBody(GameObject& obj, b2BodyType type) {
        b2BodyDef def;
        def.type = type;
        Transform& t = obj.transform();
        def.position = ToB2(t.position().xy());
        def.angle = t.eulerAngles().z * kDegToRad;
        return world.CreateBody(&def);
    }

    BodyRec& AddBody(std::unique_ptr<BodyRec> rec) {
        rec->index = bodies.size();
        bodies.push_back(std::move(rec));
        return *bodies.back();
    }

    void RemoveBody(BodyRec& rec) {
        // Shapes still on it go back to the sync, which finds them a new body.
        for (auto& c : colliders)
            if (c->host == &rec) {
                c->host = nullptr;
                c->fixture = nullptr;
            }
        world.DestroyBody(rec.body);
        if (!rec.rb) hosts.erase(rec.object);
        std::size_t i = rec.index;
        bodies[i] = std::move(bodies.back());
        bodies[i]->index = i;
        bodies.pop_back();
    }

    void ApplyMass(BodyRec& rec) {
        rec.massDirty = false;
        b2Body* b = rec.body;
        rec.mass = rec.rb->mass;
        if (b->GetType() != b2_dynamicBody) return;
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        float want = std::max(rec.rb->mass, 1e-4f);
        // With no solid shape Box2D reports 1 kg and no inertia.
        bool fromShapes = false;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fromShapes |= f->GetDensity() > 0;
        if (fromShapes && md.mass > 0) {
            md.I *= want / md.mass;
        } else {
            md.center.SetZero();
            md.I = 0;
        }
        md.mass = want;
        b->SetMassData(&md);
        rec.mass = rec.rb->mass;
    }

    void ApplySettings(BodyRec& rec) {
        Rigidbody2D& rb = *rec.rb;
        b2Body* b = rec.body;
        b2BodyType want = WantedType(rb);
        if (b->GetType() != want) {
            b->SetType(want);
            // Frozen and released bodies start from rest.
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            b->SetAwake(true);
            rec.massDirty = true;
            rec.driven = false;
        }
        if (b->GetGravityScale() != rb.gravityScale) b->SetGravityScale(rb.gravityScale);
        if (b->GetLinearDamping() != rb.drag) b->SetLinearDamping(rb.drag);
        if (b->GetAngularDamping() != rb.angularDrag) b->SetAngularDamping(rb.angularDrag);
        if (b->IsBullet() != rb.isBullet) b->SetBullet(rb.isBullet);
        if (rec.mass != rb.mass) rec.massDirty = true;
        if (rec.massDirty) ApplyMass(rec);
    }

    void SyncPose(BodyRec& rec, float seconds) {
        Transform& t = rec.object->transform();
        std::uint64_t v = t.Version();
        b2Body* b = rec.body;
        if (v == rec.poseVersion) {
            if (rec.driven) {
                b->SetLinearVelocity({0, 0});
                b->SetAngularVelocity(0);
                rec.driven = false;
            }
            return;
        }
        rec.poseVersion = v;
        b2Vec2 p = ToB2(t.position().xy());
        float a = t.eulerAngles().z * kDegToRad;
        if (b->GetType() == b2_kinematicBody && seconds > 0) {
            b2Vec2 d = p - b->GetPosition();
            if (d.LengthSquared() <= b2_maxTranslationSquared) {
                b->SetLinearVelocity((1.0f / seconds) * d);
                b->SetAngularVelocity(WrapAngle(a - b->GetAngle()) / seconds);
                b->SetAwake(true);
                rec.driven = true;
                return;
            }
        }
        b->SetTransform(p, a);
        b->SetAwake(true);
        if (b->GetType() == b2_kinematicBody) {
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            rec.driven = false;
        }
    }

    void CapSpeed(BodyRec& rec) {
        float cap = rec.rb->maxSpeed;
        if (cap <= 0 || rec.body->GetType() != b2_dynamicBody) return;
        b2Vec2 v = rec.body->GetLinearVelocity();
        float capM = cap * kM;
        float len = v.Length();
        if (len > capM) rec.body->SetLinearVelocity((capM / len) * v);
    }

    // ---- shapes ------------------------------------------------------------

    BodyRec* ResolveHost(ColliderRec& rec) {
        for (GameObject* o = &rec.c->gameObject(); o; o = o->parent())
            for (auto& comp : o->components())
                if (auto* rb = ComponentAs<Rigidbody2D>(comp.get()); rb && rb->physics_) return RecOf(*rb);
        GameObject& own = rec.c->gameObject();
        auto it = hosts.find(&own);
        if (it != hosts.end()) return it->second;
        auto host = std::make_unique<BodyRec>();
        host->object = &own;
        host->body = CreateBody(own, b2_staticBody);
        host->poseVersion = own.transform().Version();
        BodyRec& ref = AddBody(std::move(host));
        hosts[&own] = &ref;
        return &ref;
    }

    void DropFixture(ColliderRec& rec) {
        if (!rec.fixture) return;
        rec.host->body->DestroyFixture(rec.fixture); // fires EndContact at once: ignored
        rec.fixture = nullptr;
        if (rec.host->rb) rec.host->massDirty = true;
    }

    void Detach(ColliderRec& rec) {
        if (!rec.host) return;
        DropFixture(rec);
        BodyRec* host = rec.host;
        rec.host = nullptr;
        if (--host->shapes == 0 && !host->rb) RemoveBody(*host);
    }

    Geometry ComputeGeometry(const ColliderRec& rec) const {
        const Collider2D& c = *rec.c;
        const Transform& ct = c.gameObject().transform();
        const Transform& ht = rec.host->object->transform();
        Vec3 s = ct.lossyScale();
        Geometry g;
        float ha = 0, ca = 0;
        if (&ct == &ht) {
            // On the body's own object the shape is fixed in the body's frame.
            g.center = ToB2({c.offset.x * s.x, c.offset.y * s.y});
        } else {
            Vec3 wc = ct.TransformPoint({c.offset.x, c.offset.y, 0});
            ha = ht.eulerAngles().z * kDegToRad;
            ca = ct.eulerAngles().z * kDegToRad;
            g.center = b2MulT(b2Rot(ha), ToB2((wc - ht.position()).xy()));
        }
        if (rec.isCircle) {
            float r = static_cast<const CircleCollider2D&>(c).radius;
            g.radius = std::max(r * std::max(std::abs(s.x), std::abs(s.y)) * kM, kMinExtent);
        } else {
            Vec2 size = static_cast<const BoxCollider2D&>(c).size;
            g.circle = false;
            g.half = {std::max(size.x * std::abs(s.x) * 0.5f * kM, kMinExtent),
                      std::max(size.y * std::abs(s.y) * 0.5f * kM, kMinExtent)};
            g.angle = ca - ha;
            g.rot.Set(g.angle);
        }
        return g;
    }

    void BuildFixture(ColliderRec& rec) {
        b2FixtureDef fd;
        fd.isSensor = rec.trigger;
        fd.density = rec.trigger ? 0.0f : 1.0f;
        fd.friction = rec.material ? rec.material->friction() : 0.4f;
        fd.restitution = rec.material ? rec.material->bounciness() : 0.0f;
        fd.restitutionThreshold = rec.threshold;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<TriggerPass::Shape*>(&rec));
        b2CircleShape cs;
        b2PolygonShape ps;
        if (rec.geom.circle) {
            cs.m_p = rec.geom.center;
            cs.m_radius = rec.geom.radius;
            fd.shape = &cs;
        } else {
            ps.SetAsBox(rec.geom.half.x, rec.geom.half.y, rec.geom.center, rec.geom.angle);
            fd.shape = &ps;
        }
        rec.fixture = rec.host->body->CreateFixture(&fd);
        rec.seen = {{0, 0}, {-1, -1}};
        if (rec.host->rb) rec.host->massDirty = true;
    }

    void SyncMaterial(ColliderRec& rec) {
        b2Fixture* f = rec.fixture;
        f->SetFriction(rec.material ? rec.material->friction() : 0.4f);
        f->SetRestitution(rec.material ? rec.material->bounciness() : 0.0f);
        f->SetRestitutionThreshold(rec.threshold);
        // Contacts copy the mixed values when they are made: refresh the existing ones.
        for (b2ContactEdge* e = rec.host->body->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (k->GetFixtureA() != f && k->GetFixtureB() != f) continue;
            k->ResetFriction();
            k->ResetRestitution();
            k->ResetRestitutionThreshold();
        }
    }

    void SyncCollider(ColliderRec& rec) {
        Collider2D& c = *rec.c;
        GameObject& obj = c.gameObject();
        std::uint64_t ownV = obj.transform().Version();
        // The owning body changes only with the bodies registered or the hierarchy.
        if (!rec.host || ownersDirty) {
            BodyRec* want = ResolveHost(rec);
            if (want != rec.host) {
                Detach(rec);
                rec.host = want;
                ++want->shapes;
            }
        }
        bool rebuild = !rec.fixture;
        float radius = rec.isCircle ? static_cast<CircleCollider2D&>(c).radius : 0;
        Vec2 size = rec.isCircle ? Vec2{} : static_cast<BoxCollider2D&>(c).size;
        if (radius != rec.radius || !(size == rec.size) || !(c.offset == rec.offset)) rebuild = true;
        std::uint64_t hostV = rec.host->object->transform().Version();
        if (rebuild || ownV != rec.ownVersion || hostV != rec.hostVersion) {
            Geometry g = ComputeGeometry(rec);
            if (rebuild || !Near(g, rec.geom)) {
                rebuild = true;
                rec.geom = g;
            }
            rec.ownVersion = ownV;
            rec.hostVersion = hostV;
            rec.radius = radius;
            rec.size = size;
            rec.offset = c.offset;
        }
        float threshold = owner.settings.restitutionThreshold * kM;
        if (c.isTrigger != rec.trigger) {
            rec.trigger = c.isTrigger;
            rebuild = true;
        }
        bool materialChanged = c.material != rec.material ||
                               (c.material && c.material->Version() != rec.materialVersion) ||
                               threshold != rec.threshold;
        if (rec.material != c.material) rec.material = c.material;
        rec.materialVersion = c.material ? c.material->Version() : 0;
        rec.threshold = threshold;
        if (rebuild) {
            DropFixture(rec);
            BuildFixture(rec);
        } else if (materialChanged) {
            SyncMaterial(rec);
        }
    }

    void RemoveCollider(ColliderRec& rec) {
        Detach(rec);
        triggers.Remove(rec);
        rec.c->physics_ = nullptr;
        std::size_t at = rec.index;
        colliders.erase(colliders.begin() + std::ptrdiff_t(at)); // frees rec
        for (std::size_t i = at; i < colliders.size(); ++i) colliders[i]->index = i;
    }

    // ---- the step ----------------------------------------------------------

    void Sync(float seconds) {
        world.SetGravity(ToB2(owner.settings.gravity));
        world.SetAllowSleeping(owner.settings.allowSleep);
        // Objects marked for destruction leave the world now, silently.
        for (std::size_t i = colliders.size(); i-- > 0;)
            if (i < colliders.size() && colliders[i]->c->gameObject().IsDestroyed())
                RemoveCollider(*colliders[i]);
        for (std::size_t i = bodies.size(); i-- > 0;) {
            if (i >= bodies.size()) continue;
            BodyRec& b = *bodies[i];
            if (b.rb && b.object->IsDestroyed()) owner.Unregister(*b.rb);
        }
        for (auto& b : bodies)
            if (b->rb) ApplySettings(*b);
        ownersDirty |= GameObject::HierarchyVersion() != hierarchy;
        for (std::size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
        ownersDirty = false;
        hierarchy = GameObject::HierarchyVersion();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodyRec& b = *bodies[i];
            SyncPose(b, seconds);
            if (b.rb) {
                if (b.massDirty) ApplyMass(b);
                CapSpeed(b);
            }
        }
    }

    void WriteBack() {
        for (auto& rp : bodies) {
            BodyRec& b = *rp;
            if (!b.rb) continue;
            b2BodyType type = b.body->GetType();
            // A kinematic body follows its Transform, unless code gave it a velocity of its own.
            if (type == b2_kinematicBody && (b.driven || (b.body->GetLinearVelocity().LengthSquared() == 0 &&
                                                          b.body->GetAngularVelocity() == 0)))
                continue;
            if (type == b2_staticBody) continue;
            CapSpeed(b);
            if (!b.body->IsAwake()) continue;
            Transform& t = b.object->transform();
            Vec2 p = FromB2(b.body->GetPosition());
            Vec3 cur = t.position();
            if (p.x != cur.x || p.y != cur.y) t.SetPosition({p.x, p.y, cur.z});
            Vec3 e = t.eulerAngles();
            float deg = b.body->GetAngle() / kDegToRad;
            if (deg != e.z) t.SetEulerAngles({e.x, e.y, deg});
            b.poseVersion = t.Version();
        }
    }

    // ---- delivery ----------------------------------------------------------

    static Collider2D* Live(ObjectId id, std::uint64_t serial) {
        auto* c = static_cast<Collider2D*>(Object::Resolve(id));
        if (!c) return nullptr;
        auto* rec = RecOf(*c);
        if (!rec || rec->serial != serial || c->gameObject().IsDestroyed()) return nullptr;
        return c;
    }

    template <class F>
    static void CallSide(Collider2D& c, F&& call) {
        GameObject* objs[2] = {&c.gameObject(), nullptr};
        if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objs[0])
            objs[1] = &rb->gameObject();
        for (GameObject* o : objs) {
            if (!o) continue;
            ObjectId oid = o->Id();
            for (std::size_t k = 0; k < o->components().size(); ++k) {
                if (!Object::Resolve(oid) || o->IsDestroyed()) return;
                Component& comp = *o->components()[k];
                if (comp.isActiveAndEnabled()) call(comp);
            }
        }
    }

    static GameObject* BodyObject(Collider2D& c) {
        Rigidbody2D* rb = c.attachedRigidbody();
        return rb ? &rb->gameObject() : &c.gameObject();
    }

    void DeliverAll() {
        std::vector<CollisionEvent> cs;
        cs.swap(collisions);
        std::vector<Pair> ls, es;
        triggers.Take(ls, es);
        for (const CollisionEvent& e : cs) {
            Collider2D* a = Live(e.a, e.sa);
            Collider2D* b = Live(e.b, e.sb);
            if (!a || !b) continue;
            Collision2D ca{BodyObject(*b), b, a, e.velB - e.velA, e.point};
            Collision2D cb{BodyObject(*a), a, b, e.velA - e.velB, e.point};
            CallSide(*a, [&](Component& k) { k.OnCollisionEnter2D(ca); });
            if (!Object::Resolve(e.a) || !Object::Resolve(e.b)) continue;
            CallSide(*b, [&](Component& k) { k.OnCollisionEnter2D(cb); });
        }
        for (int pass = 0; pass < 2; ++pass) {
            bool enter = pass == 1;
            for (const Pair& p : enter ? es : ls) {
                Collider2D* a = Live(p.a, p.sa);
                Collider2D* b = Live(p.b, p.sb);
                if (!a || !b) continue;
                if (enter) {
                    CallSide(*a, [&](Component& k) { k.OnTriggerEnter2D(*b); });
                    if (!Object::Resolve(p.b) || !Object::Resolve(p.a)) continue;
                    CallSide(*b, [&](Component& k) { k.OnTriggerEnter2D(*a); });
                } else {
                    CallSide(*a, [&](Component& k) { k.OnTriggerExit2D(*b); });
                    if (!Object::Resolve(p.b) || !Object::Resolve(p.a)) continue;
                    CallSide(*b, [&](Component& k) { k.OnTriggerExit2D(*a); });
                }
            }
        }
    }
};

// ---- PhysicsWorld ----------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnSceneEntering(Scene&) {
    if (!impl_->colliders.empty() || !impl_->bodies.empty()) return;
    Stats kept = impl_->stats;
    impl_ = std::make_unique<Impl>(*this);
    impl_->stats = kept;
}

void PhysicsWorld::OnFixedStep(float seconds) {
    SyncToWorld(seconds);
    StepBox2D(seconds);
    AfterStep();
    Deliver();
}

void PhysicsWorld::SyncToWorld(float seconds) {
    impl_->lastStep = seconds;
    impl_->Sync(seconds);
}
void PhysicsWorld::StepBox2D(float seconds) {
    std::size_t before = impl_->collisions.size();
    impl_->world.Step(seconds, settings.velocityIterations, settings.positionIterations);
    Stats& s = impl_->stats;
    ++s.steps;
    s.contactsBegun += impl_->collisions.size() - before;
    for (b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext()) s.touching += c->IsTouching();
}
void PhysicsWorld::AfterStep() {
    impl_->WriteBack();
    impl_->triggers.Run(impl_->world);
}
void PhysicsWorld::Deliver() {
    impl_->DeliverAll();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}
std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::OverlapCount() const {
    return impl_->triggers.OverlapCount();
}
const PhysicsWorld::Stats& PhysicsWorld::stats() const {
    return impl_->stats;
}
b2World& PhysicsWorld::box2d() {
    return impl_->world;
}

void PhysicsWorld::Register(Collider2D& c) {
    if (c.physics_) return;
    auto rec = std::make_unique<Impl::ColliderRec>();
    rec->c = &c;
    rec->serial = impl_->nextSerial++;
    rec->isCircle = dynamic_cast<CircleCollider2D*>(&c) != nullptr;
    rec->index = impl_->colliders.size();
    c.physics_ = rec.get();
    impl_->triggers.Add(*rec);
    impl_->colliders.push_back(std::move(rec));
}

void PhysicsWorld::Unregister(Collider2D& c) {
    if (auto* rec = Impl::RecOf(c)) impl_->RemoveCollider(*rec);
}

void PhysicsWorld::Register(Rigidbody2D& rb) {
    if (rb.physics_) return;
    auto rec = std::make_unique<Impl::BodyRec>();
    rec->rb = &rb;
    rec->object = &rb.gameObject();
    rec->body = impl_->CreateBody(rb.gameObject(), Impl::WantedType(rb));
    rec->poseVersion = rb.gameObject().transform().Version();
    rb.physics_ = rec.get();
    Impl::BodyRec& ref = impl_->AddBody(std::move(rec));
    impl_->ApplySettings(ref);
    impl_->ownersDirty = true;
}

void PhysicsWorld::Unregister(Rigidbody2D& rb) {
    auto* rec = Impl::RecOf(rb);
    if (!rec) return;
    rb.physics_ = nullptr;
    impl_->RemoveBody(*rec);
    impl_->ownersDirty = true;
}

void PhysicsWorld::Refresh(Rigidbody2D& rb) {
    if (auto* rec = Impl::RecOf(rb)) impl_->ApplySettings(*rec);
}

void PhysicsWorld::AddImpulse(Rigidbody2D& rb, Vec2 impulse) {
    auto* rec = Impl::RecOf(rb);
    if (!rec) return;
    impl_->ApplySettings(*rec);
    if (rec->body->GetType() != b2_dynamicBody) return;
    rec->body->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

Vec2 PhysicsWorld::Velocity(const Rigidbody2D& rb) const {
    auto* rec = Impl::RecOf(rb);
    return rec ? FromB2(rec->body->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetVelocity(Rigidbody2D& rb, Vec2 v) {
    auto* rec = Impl::RecOf(rb);
    if (!rec) return;
    impl_->ApplySettings(*rec);
    if (rec->body->GetType() == b2_staticBody) return;
    rec->body->SetLinearVelocity(ToB2(v));
    rec->body->SetAwake(true);
    rec->driven = false;
}

float PhysicsWorld::AngularVelocity(const Rigidbody2D& rb) const {
    auto* rec = Impl::RecOf(rb);
    return rec ? rec->body->GetAngularVelocity() / kDegToRad : 0.0f;
}

bool PhysicsWorld::PlacedByCode(const Rigidbody2D& rb) const {
    auto* rec = Impl::RecOf(rb);
    return rec && rec->object->transform().Version() != rec->poseVersion;
}

} // namespace tp
