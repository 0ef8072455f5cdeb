// The play scene: every object the ball, the boundaries and the camera need.
// Values come from PlayTuning.hpp.
#include "game/scenes/PlayScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/assets/Audio.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/BallVFX.hpp"
#include "game/ball/BottomWall.hpp"
#include "game/ball/CameraCalibrator.hpp"
#include "game/ball/FlightHurry.hpp"
#include "game/ball/StressReceiver.hpp"
#include "game/ball/TopFrame.hpp"
#include "game/ball/TraumaInducer.hpp"
#include "game/ball/WallSounds.hpp"
#include "game/core/GameEvents.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SceneLoaderUii.hpp"
#include "game/scenes/AnimationsBall.hpp"
#include "game/scenes/PlayField.hpp"
#include "game/scenes/PlayHud.hpp"
#include "game/scenes/PlayTuning.hpp"
#include "game/scenes/SceneMusic.hpp"

namespace tp {
namespace {

using namespace play;

GameObject& Zone(Scene& s, const char* name, const char* tag, float y, float height) {
    GameObject& o = s.Create(name);
    o.tag = tag;
    o.transform().SetLocalPosition({0, y, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    box.size = {kZoneWidth, height};
    return o;
}

GameObject& Wall(Scene& s, const char* name, float x) {
    GameObject& o = s.Create(name);
    o.transform().SetLocalPosition({x, -7.1f, 0});
    o.AddComponent<BoxCollider2D>().size = {kWallWidth, kWallHeight};
    o.AddComponent<WallSounds>();
    return o;
}

GameObject& Trail(Scene& s, GameObject& ball, const char* name, float seconds, float width, Color colour,
                  int order) {
    GameObject& o = s.Create(name, &ball);
    auto& t = o.AddComponent<TrailRenderer>();
    t.time = seconds;
    t.startWidth = width;
    t.endWidth = 0;
    t.startColor = colour;
    t.endColor = {colour.r, colour.g, colour.b, 0};
    t.sortingOrder = order;
    return o;
}

} // namespace

void BuildPlayScene(Scene& s) {
    auto& physics = Engine::Current().Module<PhysicsWorld>();
    physics.settings.gravity = {0, kGravity};
    physics.settings.restitutionThreshold = kRestitutionThreshold;

    s.Create("GameEvents").AddComponent<GameEvents>();

    // The rink outlines the field; the camera is fitted to it.
    GameObject& rink = s.Create("Rink");
    auto& rinkSprite = rink.AddComponent<SpriteRenderer>();
    rinkSprite.sprite = Sprite::Find("rink");
    rinkSprite.sortingOrder = -10;
    const float rinkHeight = kRinkTop - kRinkBottom;
    Vec2 art = rinkSprite.sprite ? rinkSprite.sprite->size : Vec2{kRinkWidth, rinkHeight};
    rink.transform().SetLocalPosition({0, (kRinkTop + kRinkBottom) / 2, 0});
    rink.transform().SetLocalScale({kRinkWidth / art.x, rinkHeight / art.y, 1});

    GameObject& camObj = s.Create("Main Camera");
    camObj.tag = "MainCamera";
    camObj.transform().SetLocalPosition({0, 0, kCameraZ});
    camObj.AddComponent<Camera>();
    // Fits the camera when the scene wakes; the interface sets the band it keeps clear at the top.
    camObj.AddComponent<CameraCalibrator>().rink = &rinkSprite;
    camObj.AddComponent<TraumaInducer>();
    camObj.AddComponent<StressReceiver>();

    // The spawner puts the walls at the view's edges (x = +-(W - 1)) when it starts; until then they
    // close the narrowest field.
    float w = kRinkWidth / 2;
    GameObject& leftWall = Wall(s, "LeftWall", -(w - 1));
    GameObject& rightWall = Wall(s, "RightWall", w - 1);

    GameObject& roof = s.Create("Roof");
    roof.transform().SetLocalPosition({0, kRoofY, 0});
    roof.AddComponent<BoxCollider2D>().size = {kZoneWidth, kRoofHeight};
    roof.AddComponent<WallSounds>();

    GameObject& floor = Zone(s, "BottomWall", "Respawn", kFloorY, kFloorHeight);
    // Same top face, deeper below: the shape grows downward only, so the spawn line keeps its place.
    auto* floorBox = floor.GetComponent<BoxCollider2D>();
    floorBox->size.y = kFloorDepth;
    floorBox->offset.y = kFloorHeight / 2 - kFloorDepth / 2;
    floor.AddComponent<BottomWall>(); // its `anchor` is the anchor button's animation, set by the power-ups

    GameObject& ceiling = Zone(s, "TopFrame", "TopWall", kCeilingY, kCeilingHeight);
    auto& top = ceiling.AddComponent<TopFrame>();
    auto& gameOverSound = ceiling.AddComponent<AudioSource>();
    gameOverSound.clip = Audio::Clip("gameover");
    // The menu-scene preloader: asleep until the ceiling wakes it at game over, when it starts
    // loading the menu in the background. The game-over panel's back button enters it (LoadUiScene).
    GameObject& loader = s.Create("SceneLoaderUi");
    loader.SetActive(false);
    loader.AddComponent<SceneLoaderUii>();
    top.sceneLoaderGameobject = &loader;

    GameObject& shakeWall = Zone(s, "ShakeWall", "ShakeWall", kShakeWallY, kShakeWallHeight);

    GameObject& touchBox = s.Create("TouchCollider");
    touchBox.transform().SetLocalPosition({0, kTouchBoxY, 0});
    auto& touchShape = touchBox.AddComponent<BoxCollider2D>();
    // A box for the touch test only: a trigger by the ball's home would restart its countdown at every
    // launch that passes it. The interface sizes it to its buttons.
    touchShape.isTrigger = true;
    touchShape.queryOnly = true;
    touchShape.size = {0, 0};

    // The ball, frozen at home with its shape off.
    auto material = std::make_shared<PhysicsMaterial2D>(kBallBounciness, kBallFriction);
    GameObject& ball = s.Create("Ball");
    ball.tag = "Ball";
    ball.transform().SetLocalPosition(BallControler::kHome);
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.mass = kBallMass;
    body.gravityScale = kBallGravityScale;
    body.drag = kBallDrag;
    body.isBullet = true;
    body.maxSpeed = kBallMaxSpeed;
    body.FreezeAll();
    auto& circle = ball.AddComponent<CircleCollider2D>();
    circle.radius = kBallRadius;
    circle.material = material;
    circle.SetEnabled(false);
    auto& ballSprite = ball.AddComponent<SpriteRenderer>();
    ballSprite.sprite = Sprite::Find("ball");
    ballSprite.sortingOrder = 20;
    ball.AddComponent<Animator>().runtimeAnimatorController = BallLooksController();
    auto& bounce = ball.AddComponent<AudioSource>();
    bounce.clip = Audio::Clip("bounce");
    bounce.volume = kBounceVolume;
    Trail(s, ball, "Trail", kTrailSeconds, kTrailWidth, {0.75f, 0.95f, 1, 0.55f}, 18);
    Trail(s, ball, "TrailGlow", kGlowTrailSeconds, kGlowTrailWidth, {1, 1, 1, 0.8f}, 19);
    auto& vfx = ball.AddComponent<BallVFX>();
    vfx.dotPrefab = Resources::Load("Prefab/AimDot");
    vfx.dotAmount = kDotAmount;
    vfx.followedSpeed = kDotFollowSpeed;
    vfx.followCurve = [](float t) { return kDotCurveEnd * t; };
    auto& controller = ball.AddComponent<BallControler>();
    controller.Force = kBallForce;
    controller.bounceMaterial = material;
    auto& hurry = ball.AddComponent<FlightHurry>();
    hurry.hurryAfter = kHurryAfter;
    hurry.ticksPerFrame = kHurryTicksPerFrame;

    // A halo at the ball's home while it is ready to be aimed.
    GameObject& ready = s.Create("ReadyAnimation");
    ready.transform().SetLocalPosition(BallControler::kHome);
    auto& halo = ready.AddComponent<SpriteRenderer>();
    halo.sprite = Sprite::Find("ball");
    halo.sortingOrder = 19;
    ready.AddComponent<Animator>().runtimeAnimatorController = ReadyAnimationController();

    GameObject& gm = s.Create("GameManager");
    gm.AddComponent<GameManager>().bounceMatterial = material;

    PlayObjects objects;
    objects.leftWall = &leftWall;
    objects.rightWall = &rightWall;
    objects.floor = &floor;
    objects.ceiling = &ceiling;
    objects.shakeWall = &shakeWall;
    objects.camera = &camObj;
    objects.ball = &ball;
    objects.gameManager = &gm;
    AddPlayHud(s, objects);
    AddSceneMusic(s);
    AddBubbleField(s, objects);
}

} // namespace tp
