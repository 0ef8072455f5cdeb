#include "game/scenes/DemoScene.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tp {
namespace {

// Everything the demo sets, in one place.
constexpr float kViewHalfHeight = 71;         // the play field's half-height, world units
constexpr Color kSeaTop = Color::Hex(0x1d6f8f); // lit water near the surface
constexpr Color kSeaBottom = Color::Hex(0x0a2138);
constexpr float kBubbleSize = 11;              // world units, as the field's bubbles
constexpr float kBallSize = 5.5f;
constexpr float kBallPathRadius = 22;          // world units: the ball circles the middle
constexpr float kBallTurnSeconds = 3;

void Put(Bitmap& b, int x, int y, float r, float g, float bl, float a) {
    std::uint8_t* p = &b.pixels[(std::size_t(y) * std::size_t(b.width) + std::size_t(x)) * 4];
    auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    p[0] = byte(r), p[1] = byte(g), p[2] = byte(bl), p[3] = byte(a);
}

// A glowing disc: light body with a highlight towards the upper left, soft halo.
void PaintBubble(Bitmap& b) {
    float cx = b.width * 0.5f, cy = b.height * 0.5f, outer = std::min(cx, cy);
    float body = outer * 0.86f;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            float cover = std::clamp(body - d + 0.5f, 0.0f, 1.0f);
            float glow = d > body ? std::pow(std::clamp(1 - (d - body) / (outer - body), 0.0f, 1.0f), 2) * 0.45f : 0;
            float hx = dx + body * 0.35f, hy = dy + body * 0.35f;
            float light = 0.72f + 0.28f * std::clamp(1 - std::sqrt(hx * hx + hy * hy) / body, 0.0f, 1.0f);
            float rim = std::clamp((d - body * 0.8f) / (body * 0.2f), 0.0f, 1.0f) * cover;
            float v = light + rim * 0.2f;
            Put(b, x, y, v, v, v, std::max(cover, glow));
        }
}

// A rounded box: a panel or button face with a faint top light.
void PaintRoundedBox(Bitmap& b) {
    float hw = b.width * 0.5f, hh = b.height * 0.5f, radius = std::min(hw, hh) * 0.45f;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            float qx = std::abs(x + 0.5f - hw) - (hw - 1 - radius), qy = std::abs(y + 0.5f - hh) - (hh - 1 - radius);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            float dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
            float cover = std::clamp(0.5f - dist, 0.0f, 1.0f);
            float v = 1 - 0.18f * float(y) / float(b.height);
            Put(b, x, y, v, v, v, cover);
        }
}

// A thick ring, for the radial fill.
void PaintRing(Bitmap& b) {
    float cx = b.width * 0.5f, cy = b.height * 0.5f, outer = std::min(cx, cy) - 1, inner = outer * 0.72f;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            float cover = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
            Put(b, x, y, 1, 1, 1, cover);
        }
}

// The water: a vertical gradient, smooth enough to paint at a quarter size.
void PaintSea(Bitmap& b) {
    for (int y = 0; y < b.height; ++y) {
        Color c = Color::Lerp(kSeaTop, kSeaBottom, float(y) / float(std::max(1, b.height - 1)));
        for (int x = 0; x < b.width; ++x) Put(b, x, y, c.r, c.g, c.b, 1);
    }
}

const Sprite* DemoSprite(const char* name) {
    if (const Sprite* s = Sprite::Find(name)) return s;
    Sprite s;
    s.name = name;
    std::string n = name;
    if (n == "Demo/bubble") s.size = {kBubbleSize, kBubbleSize}, s.paint = PaintBubble;
    if (n == "Demo/ball") s.size = {kBallSize, kBallSize}, s.paint = PaintBubble;
    if (n == "Demo/sea")
        s.size = {kViewHalfHeight * 2 * 3 / 4, kViewHalfHeight * 2}, s.paint = PaintSea, s.detail = 0.25f;
    if (n == "Demo/button")
        s.size = {480, 160}, s.units = Sprite::Units::Reference, s.paint = PaintRoundedBox;
    if (n == "Demo/ring") s.size = {200, 200}, s.units = Sprite::Units::Reference, s.paint = PaintRing;
    return Sprite::Register(std::move(s));
}

// Circles the ball so its trail shows.
class DemoOrbit : public Behaviour {
  public:
    void Update() override {
        float a = float(Time::time()) * 6.2831853f / kBallTurnSeconds;
        transform().SetPosition({std::cos(a) * kBallPathRadius, 8 + std::sin(2 * a) * kBallPathRadius * 0.5f, 0});
    }
};

// Turns the ring's fill like a cooldown and counts the button's presses.
class DemoPanel : public Behaviour {
  public:
    Ref<Image> ring;
    Ref<Text> label;
    int presses = 0;
    void Update() override {
        if (auto* r = ring.Get()) r->fillAmount = float(std::fmod(Time::time() / 4.0, 1.0));
    }
    void Pressed() {
        ++presses;
        if (auto* l = label.Get()) l->text = "Pressed " + std::to_string(presses);
    }
    bool Call(std::string_view op) override {
        if (op != "Pressed") return false;
        Pressed();
        return true;
    }
};

std::shared_ptr<const AnimatorController> PulseController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    clip->length = 1.6f;
    clip->loop = true;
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

GameObject& MakeRect(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& o = s.Create(name, parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return o;
}

void BuildDemoScene(Scene& s) {
    GameObject& cam = s.Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = kViewHalfHeight;
    camera.backgroundColor = kSeaBottom;

    GameObject& sea = s.Create("Sea");
    auto& seaSprite = sea.AddComponent<SpriteRenderer>();
    seaSprite.sprite = DemoSprite("Demo/sea");
    seaSprite.sortingOrder = -10;

    // Cool to warm, as the bubbles' numbers rise.
    const Color tints[] = {Color::Hex(0x5ad1e6), Color::Hex(0x59b8f0), Color::Hex(0x7d8cf2), Color::Hex(0xb07be8),
                           Color::Hex(0xe879c0), Color::Hex(0xf5876a), Color::Hex(0xf7b455)};
    for (int i = 0; i < 7; ++i) {
        GameObject& b = s.Create("Bubble" + std::to_string(i + 1));
        b.tag = "Bubble";
        b.transform().SetPosition({-30 + 10.0f * float(i), -28 + 9.0f * float(i % 3), 0});
        auto& r = b.AddComponent<SpriteRenderer>();
        r.sprite = DemoSprite("Demo/bubble");
        r.color = tints[i];
        if (i == 3) b.AddComponent<Animator>().runtimeAnimatorController = PulseController();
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
    ballSprite.sprite = DemoSprite("Demo/ball");
    ballSprite.color = Color::Hex(0xfff6dc);
    ballSprite.sortingOrder = 2;
    ball.AddComponent<DemoOrbit>();

    GameObject& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& panel = canvas.AddComponent<DemoPanel>();

    GameObject& title = MakeRect(s, "Title", &canvas, {0.5f, 1}, {0, -220}, {1000, 200});
    auto& titleText = title.AddComponent<Text>();
    titleText.text = "Tidepop";
    titleText.fontSize = 150;
    titleText.raycastTarget = false;

    GameObject& hint = MakeRect(s, "Hint", &canvas, {0.5f, 1}, {0, -360}, {1000, 80});
    auto& hintText = hint.AddComponent<Text>();
    hintText.text = "Press the button";
    hintText.font = Text::Font::Body;
    hintText.fontSize = 56;
    hintText.color = Color::Hex(0xd8f3ff);
    panel.label = &hintText;

    GameObject& play = MakeRect(s, "PlayButton", &canvas, {0.5f, 0}, {0, 360}, {480, 160});
    auto& playImage = play.AddComponent<Image>();
    playImage.sprite = DemoSprite("Demo/button");
    playImage.color = Color::Hex(0xffc857);
    auto& playButton = play.AddComponent<Button>();
    playButton.onClick.push_back([p = Ref<DemoPanel>(panel)] {
        if (auto* d = p.Get()) d->Pressed();
    });
    GameObject& playLabel = MakeRect(s, "Label", &play, {0.5f, 0.5f}, {0, 0}, {480, 160});
    auto& playText = playLabel.AddComponent<Text>();
    playText.text = "Play";
    playText.fontSize = 84;
    playText.color = Color::Hex(0x0a2138);

    GameObject& locked = MakeRect(s, "LockedButton", &canvas, {0.5f, 0}, {0, 160}, {480, 160});
    auto& lockedImage = locked.AddComponent<Image>();
    lockedImage.sprite = DemoSprite("Demo/button");
    lockedImage.color = Color::Hex(0xffc857);
    locked.AddComponent<Button>().interactable = false;
    GameObject& lockedLabel = MakeRect(s, "Label", &locked, {0.5f, 0.5f}, {0, 0}, {480, 160});
    auto& lockedText = lockedLabel.AddComponent<Text>();
    lockedText.text = "Locked";
    lockedText.font = Text::Font::Body;
    lockedText.fontSize = 64;
    lockedText.color = Color::Hex(0x0a2138, 0.7f);

    GameObject& ring = MakeRect(s, "Cooldown", &canvas, {1, 0}, {-170, 260}, {200, 200});
    auto& ringImage = ring.AddComponent<Image>();
    ringImage.sprite = DemoSprite("Demo/ring");
    ringImage.color = Color::Hex(0x7ee0c3);
    ringImage.fillMethod = Image::FillMethod::Radial360;
    panel.ring = &ringImage;
}

} // namespace

void RegisterDemoScene() {
    if (SceneManager::Builder(0)) return;
    SceneManager::Register(0, "Demo", BuildDemoScene);
}

} // namespace tp
