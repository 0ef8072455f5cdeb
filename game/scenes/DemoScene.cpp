#include "game/scenes/DemoScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/assets/Audio.hpp"
#include "game/scenes/MenuWidgets.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tp {
namespace {

// Everything the demo sets, in one place.
constexpr float kViewHalfHeight = 71.1f;           // the rink's half-height, world units
constexpr Color kDeepWater = Color::Hex(0x0d557e); // behind the background's edges on wide screens
constexpr float kBallPathRadius = 22;              // world units: the ball circles the middle
constexpr float kBallTurnSeconds = 3;

const Sprite* Pic(const char* name) {
    return Sprite::Find(name);
}

// Circles the ball so its trail shows.
class DemoOrbit : public Behaviour {
  public:
    void Update() override {
        float a = float(Time::time()) * 6.2831853f / kBallTurnSeconds;
        transform().SetPosition(
            {std::cos(a) * kBallPathRadius, 8 + std::sin(2 * a) * kBallPathRadius * 0.5f, 0});
    }
};

// Turns the ring's fill like a cooldown and counts the button's presses.
class DemoPanel : public Behaviour {
  public:
    Ref<Image> ring;
    Ref<Text> label;
    Ref<AudioSource> click;
    int presses = 0;
    void Update() override {
        if (auto* r = ring.Get()) r->fillAmount = float(std::fmod(Time::time() / 4.0, 1.0));
    }
    void Pressed() {
        ++presses;
        if (auto* l = label.Get()) l->text = "Pressed " + std::to_string(presses);
        if (auto* c = click.Get()) c->Play();
    }
    bool Call(std::string_view op) override {
        if (op != "Pressed") return false;
        Pressed();
        return true;
    }
};

std::shared_ptr<const AnimatorController> PulseController() {
    auto clip = AnimationClip::Make("Pulse", 1.6f, true);
    Track scale;
    scale.property = Track::Property::Scale;
    scale.keys = {{0, {1, 0, 0}, 1, nullptr, Ease::InOutQuad},
                  {0.8f, {1.15f, 0, 0}, 1, nullptr, Ease::InOutQuad},
                  {1.6f, {1, 0, 0}}};
    clip->tracks.push_back(scale);
    auto c = std::make_shared<AnimatorController>();
    c->name = "DemoPulse";
    c->states.push_back({"Pulse", clip, 1, {}});
    return c;
}

void BuildDemoScene(Scene& s) {
    GameObject& cam = s.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = kViewHalfHeight;
    camera.backgroundColor = kDeepWater;

    GameObject& sea = s.Create("Background");
    auto& seaSprite = sea.AddComponent<SpriteRenderer>();
    seaSprite.sprite = Pic("background_1");
    seaSprite.sortingOrder = -10;

    // A staggered row of every kind of bubble, numbers cool to warm.
    for (int i = 0; i < 9; ++i) {
        GameObject& b = s.Create("Bubble" + std::to_string(i + 1));
        b.tag = "Bubble";
        b.transform().SetPosition({-32 + 8.0f * float(i), -30 + (i % 2 ? 9.5f : 0), 0});
        auto& r = b.AddComponent<SpriteRenderer>();
        r.sprite = Pic(("bubble_" + std::to_string(i + 1)).c_str());
        if (i == 4) b.AddComponent<Animator>().runtimeAnimatorController = PulseController();
    }
    GameObject& ice = s.Create("IceBubble");
    ice.transform().SetPosition({-12, -11, 0});
    ice.AddComponent<SpriteRenderer>().sprite = Pic("bubble_ice");
    GameObject& locked = s.Create("LockBubble");
    locked.transform().SetPosition({4, -11, 0});
    locked.AddComponent<SpriteRenderer>().sprite = Pic("bubble_7");
    GameObject& chain = s.Create("Lock", &locked);
    chain.AddComponent<SpriteRenderer>().sprite = Pic("lock");
    chain.GetComponent<SpriteRenderer>()->sortingOrder = 1;
    const char* pickups[] = {"shell", "pearl", "anchor"};
    for (int i = 0; i < 3; ++i) {
        GameObject& p = s.Create(pickups[i]);
        p.transform().SetPosition({-18 + 18.0f * float(i), 30, 0});
        p.AddComponent<SpriteRenderer>().sprite = Pic(pickups[i]);
    }
    // The aim line, as the ball shows it while the player drags.
    for (int i = 0; i < 8; ++i) {
        GameObject& d = s.Create("Dot");
        d.transform().SetPosition({4.0f * float(i), 50 - 5.0f * float(i), 0});
        auto& r = d.AddComponent<SpriteRenderer>();
        r.sprite = Pic("aim_dot");
        r.color = Color::Lerp(Color::Hex(0xfff1c4), Color::Hex(0xffb36b, 0.3f), float(i) / 7);
    }

    GameObject& ball = s.Create("Ball");
    ball.tag = "Ball";
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = 3.5f;
    trail.startColor = Color::Hex(0xfff1c4, 0.8f);
    trail.endColor = Color::Hex(0xffb36b, 0);
    trail.sortingOrder = 1;
    auto& ballSprite = ball.AddComponent<SpriteRenderer>();
    ballSprite.sprite = Pic("ball");
    ballSprite.sortingOrder = 2;
    ball.AddComponent<DemoOrbit>();

    GameObject& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& panel = canvas.AddComponent<DemoPanel>();
    auto& click = canvas.AddComponent<AudioSource>();
    click.clip = Audio::Clip("click");
    panel.click = &click;

    GameObject& title = menu::Widget(s, canvas, "Title", {0.5f, 1}, {0, -220}, {1000, 200});
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Tidepop";
    titleText.fontSize = 150;
    titleText.raycastTarget = false;

    GameObject& hint = menu::Widget(s, canvas, "Hint", {0.5f, 1}, {0, -360}, {1000, 80});
    auto& hintText = hint.AddComponent<Text>();
    hintText.text = "Press the button";
    hintText.font = Text::Font::Body;
    hintText.fontSize = 56;
    hintText.color = Color::Hex(0xd8f3ff);
    panel.label = &hintText;

    GameObject& play = menu::Widget(s, canvas, "PlayButton", {0.5f, 0}, {0, 370}, {520, 170});
    auto& playImage = play.AddComponent<Image>();
    playImage.sprite = Pic("button");
    auto& playButton = play.AddComponent<Button>();
    playButton.onClick.push_back([p = Ref<DemoPanel>(panel)] {
        if (auto* d = p.Get()) d->Pressed();
    });
    GameObject& playLabel = menu::Widget(s, play, "Label", {0.5f, 0.5f}, {0, 0}, {520, 170});
    auto& playText = playLabel.AddComponent<Text>();
    playText.text = "Play";
    playText.fontSize = 84;
    playText.color = Color::Hex(0xffffff);

    GameObject& lockedButton = menu::Widget(s, canvas, "LockedButton", {0.5f, 0}, {0, 160}, {520, 170});
    auto& lockedImage = lockedButton.AddComponent<Image>();
    lockedImage.sprite = Pic("button_disabled");
    auto& lockedB = lockedButton.AddComponent<Button>();
    lockedB.interactable = false;
    lockedB.disabledColor = {1, 1, 1, 1}; // the sprite has its own disabled look
    GameObject& lockedLabel = menu::Widget(s, lockedButton, "Label", {0.5f, 0.5f}, {0, 0}, {520, 170});
    auto& lockedText = lockedLabel.AddComponent<Text>();
    lockedText.text = "Locked";
    lockedText.font = Text::Font::Body;
    lockedText.fontSize = 64;
    lockedText.color = Color::Hex(0xe6ecf2);

    GameObject& ring = menu::Widget(s, canvas, "Cooldown", {1, 0}, {-150, 280}, {140, 140});
    auto& ringImage = ring.AddComponent<Image>();
    ringImage.sprite = Pic("star_lit");
    ringImage.fillMethod = Image::FillMethod::Radial360;
    panel.ring = &ringImage;
}

} // namespace

void RegisterDemoScene() {
    if (SceneManager::Builder(0)) return;
    SceneManager::Register(0, "Demo", BuildDemoScene);
}

} // namespace tp
