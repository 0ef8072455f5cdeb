#include "bench/Field.hpp"

#include "bench/SaveFolder.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "game/ball/BallControler.hpp"
#include "game/core/GameEvents.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/scenes/PlayScene.hpp"
#include "game/scenes/Scenes.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tp {
namespace {

// The aims of the rounds, as the autoplayer's shots spread: straight down, to either side, and two bank
// shots off the walls.
constexpr Vec2 kAims[] = {{0.3f, -1.0f}, {-0.1f, -1.0f}, {-0.6f, -1.0f}, {1.0f, -0.4f}, {-1.0f, -0.3f}};
// About a round of the game (PlayTuning: rounds took 2 to 3.5 s).
constexpr float kRoundSeconds = 3;
// The engine's friction for a shape without a material (Physics2D.hpp).
constexpr float kDefaultFriction = 0.4f;
// Rows the field holds: the one just spawned below the floor and the nine above it (the tenth rise
// reaches the ceiling and ends the game). Each has five of its six slots filled, the spawner's fullest
// row: six in every row close the field (the ball's body is wider than the gaps between staggered
// bubbles), so that the ball would bounce on top until it squeezed in and was trapped.
constexpr int kRows = 10;
int EmptySlot(int row) {
    return (row * 4 + 1) % 6; // scattered, so that paths lead through the rows
}

float MaxScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return std::max(std::abs(s.x), std::abs(s.y));
}

// Keeps the ball in play: home and launched again when it reaches the floor or leaves the field.
class Keeper : public Behaviour {
  public:
    const FieldLayout* layout = nullptr;
    long* returns = nullptr;
    bool home = false;
    long steps = 0, round = 0;
    void OnTriggerEnter2D(Collider2D& other) override { home |= other.gameObject().CompareTag("Respawn"); }
    void Update() override {
        bool left = home || layout->Outside(transform().position().xy());
        if (!left && ++steps < layout->roundSteps) return;
        *returns += left;
        home = false;
        steps = 0;
        Launch();
    }
    void Launch() {
        transform().SetPosition({layout->home.x, layout->home.y, 0});
        transform().SetEulerAngles({});
        if (auto* rb = GetComponent<Rigidbody2D>())
            rb->SetVelocity(layout->launches[std::size_t(round++) % layout->launches.size()]);
    }
};

} // namespace

float FieldLayout::RiseVelocity(long step) const {
    long stepsPerRise = std::max(1L, std::lround(riseSeconds / stepSeconds));
    return (step / stepsPerRise) % 2 ? -rise / riseSeconds : rise / riseSeconds;
}

void FillPlayField(Engine& e) {
    e.LoadSceneNow(kPlaySceneIndex);
    e.Step();
    for (int row = 0; row < 7; ++row) {
        if (GameEvents* hub = GameEvents::current.Get()) hub->GeneratBubble();
        e.Step(30);
    }
}

FieldLayout PlayFieldLayout(int screenWidth, int screenHeight) {
    BenchSaveFolder saves; // the play scene counts a game played
    RegisterGameScenes();
    FieldLayout f;
    f.screenWidth = screenWidth, f.screenHeight = screenHeight;
    Engine engine({.screenWidth = screenWidth, .screenHeight = screenHeight});
    EnsureDataContainer();
    engine.LoadSceneNow(kPlaySceneIndex);
    engine.Step(30); // the spawner has placed its first row and it has risen once

    engine.ForEachObject([&](GameObject& o) {
        auto* box = o.GetComponent<BoxCollider2D>();
        if (!box || box->queryOnly || !box->enabled() || !o.activeInHierarchy()) return;
        Vec3 s = o.transform().lossyScale();
        Vec3 c = o.transform().TransformPoint({box->offset.x, box->offset.y, 0});
        f.boxes.push_back({o.name,
                           o.tag,
                           c.xy(),
                           {box->size.x * std::abs(s.x), box->size.y * std::abs(s.y)},
                           box->isTrigger});
    });
    f.left = -1e9f, f.right = 1e9f, f.top = 1e9f, f.bottom = -1e9f;
    for (const FieldBox& b : f.boxes) {
        if (b.tag == "Respawn") f.bottom = b.centre.y - b.size.y / 2;
        if (!b.trigger && b.size.y > b.size.x) (b.centre.x < 0 ? f.left : f.right) = b.centre.x;
        if (!b.trigger && b.size.x > b.size.y) f.top = std::min(f.top, b.centre.y);
    }

    auto* spawner = engine.FindObjectOfType<SpawnerBubble>();
    auto* bubble = engine.FindObjectOfType<NormalBubbleHandler>();
    if (spawner && bubble) {
        f.rise = bubble->endBubblePosition.y - bubble->startBubblePosition.y;
        f.riseSeconds = bubble->moveDuration;
        if (auto* c = bubble->GetComponent<CircleCollider2D>())
            f.bubbleRadius = c->radius * MaxScale(bubble->transform());
        for (int row = 0; row < kRows; ++row) {
            const auto& layout = row % 2 ? spawner->leftPos : spawner->rightPos;
            for (int i = 0; i < int(layout.size()); ++i)
                if (i != EmptySlot(row))
                    f.bubbles.push_back({layout[i].x, layout[i].y + f.rise * float(row)});
        }
    }

    if (GameObject* ball = GameObject::Find("Ball")) {
        auto* c = ball->GetComponent<CircleCollider2D>();
        auto* rb = ball->GetComponent<Rigidbody2D>();
        auto* ctl = ball->GetComponent<BallControler>();
        f.home = BallControler::kHome.xy();
        if (c) f.ballRadius = c->radius * MaxScale(ball->transform());
        if (rb) f.mass = rb->mass, f.drag = rb->drag, f.maxSpeed = rb->maxSpeed;
        if (ctl && ctl->bounceMaterial) {
            // As lively as the game's contacts make it.
            for (int i = 0; i < 32; ++i) ctl->OnCollisionEnter2D(Collision2D{});
            f.bounciness = ctl->bounceMaterial->bounciness();
            f.friction = ctl->bounceMaterial->friction();
        }
        if (ctl)
            for (Vec2 aim : kAims)
                f.launches.push_back(aim * (ctl->Force / std::max(f.mass, 1e-4f) / aim.Length()));
    }
    auto& physics = engine.Module<PhysicsWorld>();
    f.gravity = physics.settings.gravity;
    f.restitutionThreshold = physics.settings.restitutionThreshold;
    f.stepSeconds = float(engine.config().fixedStepSeconds);
    f.roundSteps = std::lround(kRoundSeconds / f.stepSeconds);
    f.otherFriction = kDefaultFriction;
    f.metresPerUnit = PhysicsWorld::kMetresPerUnit;
    return f;
}

std::string FieldLayout::Json() const {
    using nlohmann::json;
    auto xy = [](Vec2 v) { return json::array({v.x, v.y}); };
    json j;
    j["screen"] = {screenWidth, screenHeight};
    for (const FieldBox& b : boxes)
        j["boxes"].push_back({{"name", b.name},
                              {"tag", b.tag},
                              {"centre", xy(b.centre)},
                              {"size", xy(b.size)},
                              {"trigger", b.trigger}});
    for (Vec2 b : bubbles) j["bubbles"].push_back(xy(b));
    j["bubble_radius"] = bubbleRadius;
    j["rise"] = rise;
    j["rise_seconds"] = riseSeconds;
    j["home"] = xy(home);
    j["ball"] = {{"radius", ballRadius}, {"bounciness", bounciness}, {"friction", friction}, {"mass", mass},
                 {"drag", drag},         {"max_speed", maxSpeed}};
    for (Vec2 v : launches) j["launches"].push_back(xy(v));
    j["round_steps"] = roundSteps;
    j["other_friction"] = otherFriction;
    j["gravity"] = xy(gravity);
    j["restitution_threshold"] = restitutionThreshold;
    j["step_seconds"] = stepSeconds;
    j["bounds"] = {{"left", left}, {"right", right}, {"top", top}, {"bottom", bottom}};
    return j.dump(1);
}

BenchField::BenchField(const FieldLayout& s, bool move)
    : engine({.screenWidth = s.screenWidth, .screenHeight = s.screenHeight}), layout(s), moving(move) {
    auto& physics = engine.Module<PhysicsWorld>();
    physics.settings.gravity = layout.gravity;
    physics.settings.restitutionThreshold = layout.restitutionThreshold;
    Scene& scene = engine.activeScene();
    for (const FieldBox& b : layout.boxes) {
        GameObject& o = scene.Create(b.name);
        o.tag = b.tag;
        o.transform().SetPosition({b.centre.x, b.centre.y, 0});
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = b.size;
        box.isTrigger = b.trigger;
    }
    for (Vec2 p : layout.bubbles) {
        GameObject& o = scene.Create("Bubble");
        o.tag = "Bubble";
        o.transform().SetPosition({p.x, p.y, 0});
        o.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
        o.AddComponent<CircleCollider2D>().radius = layout.bubbleRadius;
        bubbles.push_back(&o);
    }
    ball = &scene.Create("Ball");
    ball->tag = "Ball";
    ball->transform().SetPosition({layout.home.x, layout.home.y, 0});
    auto& rb = ball->AddComponent<Rigidbody2D>();
    rb.mass = layout.mass;
    rb.drag = layout.drag;
    rb.maxSpeed = layout.maxSpeed;
    rb.isBullet = true;
    auto& c = ball->AddComponent<CircleCollider2D>();
    c.radius = layout.ballRadius;
    c.material = std::make_shared<PhysicsMaterial2D>(layout.bounciness, layout.friction);
    auto& keeper = ball->AddComponent<Keeper>();
    keeper.layout = &layout;
    keeper.returns = &returns;
    engine.Step(); // awake, bodies made
    keeper.Launch();
}

BenchField::~BenchField() = default;

void BenchField::Frame() {
    if (moving) {
        float dy = layout.RiseVelocity(step) * layout.stepSeconds;
        for (GameObject* b : bubbles) b->transform().SetPosition(b->transform().position() + Vec3(0, dy, 0));
    }
    engine.Step();
    ++step;
}

} // namespace tp
