#include "tools/Autoplayer.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/PowerUpReadyWatcher.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/SceneIndex.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/field/RowGeometry.hpp"
#include "game/field/SpawnerBubble.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/GameOverHandeler.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#ifdef __linux__
#include <unistd.h>
#endif
#include <optional>

namespace tp {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStep = 1.0f / 60.0f;

GameObject* Shown(Engine& engine, std::string_view name) {
    GameObject* found = nullptr;
    engine.ForEachObject([&](GameObject& o) {
        if (!found && o.name == name && !o.IsDestroyed() && o.activeInHierarchy()) found = &o;
    });
    return found;
}

double ResidentMb() {
#ifdef __linux__
    // statm: total and resident pages.
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long total = 0, resident = 0;
        int n = std::fscanf(f, "%ld %ld", &total, &resident);
        std::fclose(f);
        if (n == 2) return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
#endif
    return 0;
}

float Radius(const GameObject& o) {
    auto* c = o.GetComponent<CircleCollider2D>();
    Vec3 s = o.transform().lossyScale();
    return (c ? c->radius : 0.5f) * std::max(std::fabs(s.x), std::fabs(s.y));
}

// Rows rise from the spawn line one round at a time; the ninth rise reaches the ceiling.
float Danger(float y) {
    float row = std::max(0.0f, (y - rows::kSpawnY) / rows::kRise);
    return 1 + row * row;
}

} // namespace

void Autoplayer::Plan(int inFrames, Input::Kind kind, Vec2 at) {
    plan_.push_back({engine_.clock().Frame() + std::uint64_t(inFrames), kind, at});
}

void Autoplayer::Tap(Vec2 at, int afterFrames) {
    Plan(afterFrames, Input::Kind::Down, at);
    Plan(afterFrames + 1, Input::Kind::Up, at);
}

bool Autoplayer::PressIfReady(const char* name) {
    GameObject* o = Shown(engine_, name);
    auto* button = o ? o->GetComponent<Button>() : nullptr;
    if (!button || !button->enabled() || !button->interactable) return false;
    auto& ui = engine_.Module<UiSystem>();
    UiSystem::Rect r = ui.ScreenRect(*o);
    Vec2 at{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    // A card or a panel over it takes the press: only a button on top is pressed.
    if (ui.ButtonAt(at) != button) return false;
    Tap(at);
    return true;
}

void Autoplayer::OnInput() {
    std::uint64_t now = engine_.clock().Frame();
    auto& input = engine_.Module<Input>();
    auto emit = [&] {
        while (!plan_.empty() && plan_.front().frame <= now) {
            const Planned& p = plan_.front();
            input.Queue({p.kind, 0, p.at});
            plan_.pop_front();
        }
    };
    emit();
    if (done()) return;
    FollowGame();
    if (done() || !plan_.empty() || now < waitUntil_) return;
    if (engine_.activeScene().buildIndex() == kPlaySceneIndex)
        PlayFrame();
    else
        MenuFrame();
    emit(); // a touch planned for this frame goes down now
}

void Autoplayer::FollowGame() {
    double t = engine_.clock().Now();
    // The search runs only until this play scene's manager is known (a search every frame cost a third of a
    // bot game's time).
    GameManager* gm = game_.Get();
    if (!gm && engine_.activeScene().buildIndex() == kPlaySceneIndex)
        gm = engine_.FindObjectOfType<GameManager>();
    if (gm && gm != game_.Get()) {
        game_ = gm;
        gameCounted_ = false;
        current_ = {};
        current_.startObjects = engine_.LiveObjectCount();
        gameStart_ = lastProgress_ = t;
        anchorRound_ = fireballArmed_ = false;
        ball_ = engine_.Find("Ball");
        flightStart_.reset();
    }
    // A shot lasts from the launch (the body let go) until the ball is frozen at home again.
    if (GameObject* ball = gm && !gameCounted_ ? ball_.Get() : nullptr)
        if (auto* body = ball->GetComponent<Rigidbody2D>()) {
            if (!body->frozen() && !flightStart_) flightStart_ = t;
            if (body->frozen() && flightStart_) {
                current_.shotSeconds.push_back(t - *flightStart_);
                flightStart_.reset();
            }
        }
    if (!gameCounted_) current_.peakObjects = std::max(current_.peakObjects, engine_.LiveObjectCount());
    if (gm && !gameCounted_) {
        GameObject* best = gm->gameoverBest.Get();
        GameObject* normal = gm->gameoverNormal.Get();
        if ((best && best->activeInHierarchy()) || (normal && normal->activeInHierarchy())) {
            current_.score = gm->Score();
            current_.shells = gm->Shell();
            if (auto* spawner = engine_.FindObjectOfType<SpawnerBubble>())
                current_.level = spawner->currentLevel;
            current_.seconds = t - gameStart_;
            current_.residentMb = ResidentMb();
            results_.push_back(current_);
            gameCounted_ = true;
            lastProgress_ = t;
        }
    }
    // The tally of a big score runs for many minutes (its steps slow as it climbs): it is the game moving on.
    if (gm && gameCounted_)
        for (GameObject* panel : {gm->gameoverBest.Get(), gm->gameoverNormal.Get()}) {
            auto* tally =
                panel && panel->activeInHierarchy() ? panel->GetComponent<GameOverHandeler>() : nullptr;
            if (tally && !tally->done) lastProgress_ = t;
        }
    if (t - lastProgress_ > stuckSeconds) {
        stuck_ = true;
        stuckReason_ = engine_.activeScene().buildIndex() == kPlaySceneIndex
                           ? "no shot or game end for a long time in play"
                           : "no way out of the menu";
    }
}

bool Autoplayer::CloseAdvertisement() {
    if (!Shown(engine_, "AdClose")) return false;
    // A rewarded video pays only when watched to its end: the card's countdown says when that is.
    GameObject* countdown = Shown(engine_, "AdCountdown");
    auto* text = countdown ? countdown->GetComponent<Text>() : nullptr;
    bool rewarded = text && text->text.starts_with("Reward");
    if (rewarded && !text->text.starts_with("Reward earned")) {
        waitUntil_ = engine_.clock().Frame() + 30;
        return true;
    }
    if (!PressIfReady("AdClose")) return false;
    // The reward and its prize draw come a frame or so after the card is gone.
    if (rewarded) waitUntil_ = engine_.clock().Frame() + 30;
    return true;
}

bool Autoplayer::TakeBonus() {
    // A clam of the prize draw, picked as a player would: any of the three.
    static const char* const kClams[] = {"leftShit", "centerShit", "RightShit"};
    if (Shown(engine_, "GoldenShit")) {
        if (PressIfReady(kClams[rng_.Int(0, 2)])) ++bonusesTaken_;
        // The prize rises and the panel closes by itself.
        waitUntil_ = engine_.clock().Frame() + 30;
        return true;
    }
    // One press a visit: a video that fails to show leaves the button as it was.
    if (!bonusTried_ && PressIfReady("BonusButton")) {
        bonusTried_ = true;
        lastProgress_ = engine_.clock().Now();
        waitUntil_ = engine_.clock().Frame() + 30;
        return true;
    }
    return false;
}

void Autoplayer::MenuFrame() {
    if (CloseAdvertisement() || TakeBonus()) return;
    // Now and then an errand first: shells exchanged for pearls, or a power-up or a star bought.
    static const char* const kShop[] = {"ShopButton", "BuyButton", "BuyButton", "BackButton"};
    static const char* const kUpgrade[] = {"UpgradeButton", "BuyButton", "BuyStarButton", "BackButton"};
    if (errand_ < 0) errand_ = rng_.Int(0, 3), errandStep_ = 0;
    const char* const* steps = errand_ == 1 ? kShop : errand_ == 2 ? kUpgrade : nullptr;
    if (steps && errandStep_ < 4) {
        PressIfReady(steps[errandStep_++]); // a step that cannot be pressed (too few shells) is passed over
        waitUntil_ = engine_.clock().Frame() + 45; // screens slide in and out
        return;
    }
    // A short look at the menu first, as a player's thumb takes a moment.
    if (PressIfReady("PlayButton")) {
        errand_ = -1;
        bonusTried_ = false;
        lastProgress_ = engine_.clock().Now();
        waitUntil_ = engine_.clock().Frame() + 30;
        return;
    }
    // A screen left open covers the play button.
    if (PressIfReady("BackButton")) {
        waitUntil_ = engine_.clock().Frame() + 45;
        return;
    }
    waitUntil_ = engine_.clock().Frame() + std::uint64_t(rng_.Int(3, 10));
}

bool Autoplayer::BallReady() const {
    GameObject* ball = Shown(engine_, "Ball");
    auto* ctl = ball ? ball->GetComponent<BallControler>() : nullptr;
    auto* body = ball ? ball->GetComponent<Rigidbody2D>() : nullptr;
    if (!ctl || !ctl->enabled() || !ctl->touchAllowed || ctl->endAllowed || (body && !body->frozen()))
        return false;
    for (auto* b : engine_.FindObjectsOfType<NormalBubbleHandler>())
        if (b->moveTime < b->moveDuration) return false; // still rising
    // The power-up buttons come back the frame after the ball does: a player sees both.
    for (auto* w : engine_.FindObjectsOfType<PowerUpReadyWatcher>())
        if (w->waiting) return false;
    return true;
}

std::vector<Autoplayer::Target> Autoplayer::Targets() const {
    std::vector<Target> out;
    for (auto* b : engine_.FindObjectsOfType<NormalBubbleHandler>()) {
        if (b->bubbleLife <= 0) continue;
        const GameObject& o = b->gameObject();
        auto* c = o.GetComponent<CircleCollider2D>();
        if (c && !c->enabled()) continue;
        Vec3 p = o.transform().position();
        out.push_back({{p.x, p.y}, Radius(o), b->bubbleLife, b->isLockBubble});
    }
    return out;
}

void Autoplayer::PlayFrame() {
    if (CloseAdvertisement()) return;
    if (PressIfReady("BackButton")) {
        waitUntil_ = engine_.clock().Frame() + 30;
        return;
    }
    if (anchorRound_) {
        // The markers show once the round starts; one tap drops the anchor.
        GameObject* markers = Shown(engine_, "AnchorMarker");
        if (!markers) return;
        std::vector<Target> field = Targets();
        GameObject* best = nullptr;
        float bestScore = -1;
        for (std::size_t i = 0; i < markers->childCount(); ++i) {
            GameObject* m = markers->GetChild(i);
            if (!m->activeInHierarchy()) continue;
            float x = m->transform().position().x, score = 0;
            for (const Target& t : field)
                if (std::fabs(t.pos.x - x) < 8) score += Danger(t.pos.y) * float(std::min(t.life, 9));
            if (score > bestScore) bestScore = score, best = m;
        }
        Camera* cam = Camera::main();
        if (!best || !cam) return;
        Vec3 s = cam->WorldToScreenPoint(best->transform().position());
        Tap({s.x, s.y});
        anchorRound_ = false;
        lastProgress_ = engine_.clock().Now();
        ++current_.rounds;
        waitUntil_ = engine_.clock().Frame() + 30;
        return;
    }
    if (!BallReady()) return;
    std::vector<Target> field = Targets();
    if (field.empty()) return;
    if (TryAnchor(field) || TryFireball(field)) return;
    Shoot(field);
}

bool Autoplayer::TryAnchor(const std::vector<Target>& field) {
    const DataContainer* data = DataContainer::instance.Get();
    if (!data || data->AnchorAmount() <= 0) return false;
    float top = -1e9f;
    for (const Target& t : field) top = std::max(top, t.pos.y);
    if (top < 18) return false; // three rises from the ceiling
    if (!PressIfReady("AnchorButton")) return false;
    anchorRound_ = true;
    ++anchorsUsed_;
    waitUntil_ = engine_.clock().Frame() + 10;
    return true;
}

bool Autoplayer::TryFireball(const std::vector<Target>& field) {
    const DataContainer* data = DataContainer::instance.Get();
    if (fireballArmed_ || !data || data->FireBallAmount() <= 0) return false;
    float top = -1e9f;
    int strong = 0;
    for (const Target& t : field) {
        top = std::max(top, t.pos.y);
        if (t.life >= 4) ++strong;
    }
    if (top < 6 || strong < 3) return false; // four rises from the ceiling, and a crowd
    if (!PressIfReady("FireBallButton")) return false;
    fireballArmed_ = true;
    ++fireballsUsed_;
    waitUntil_ = engine_.clock().Frame() + 6;
    return true;
}

Autoplayer::Flight Autoplayer::FlightNow(GameObject& ballObj) const {
    Flight f;
    auto* ctl = ballObj.GetComponent<BallControler>();
    auto* body = ballObj.GetComponent<Rigidbody2D>();
    f.mass = body && body->mass > 0 ? body->mass : 1;
    f.drag = body ? body->drag : 0;
    f.force = ctl ? ctl->Force : 180;
    // The ball falls by its own gravity scale.
    f.gravity = engine_.Module<PhysicsWorld>().settings.gravity * (body ? body->gravityScale : 1);
    f.radius = Radius(ballObj);
    if (auto* spawner = engine_.FindObjectOfType<SpawnerBubble>()) {
        auto face = [](GameObject* w, float side) {
            auto* box = w->GetComponent<BoxCollider2D>();
            float half = box ? box->size.x * std::fabs(w->transform().lossyScale().x) / 2 : 1;
            return w->transform().position().x + side * half;
        };
        if (GameObject* w = spawner->_leftWall.Get()) f.left = face(w, 1);
        if (GameObject* w = spawner->_rightWall.Get()) f.right = face(w, -1);
        if (GameObject* w = spawner->_bottomWall.Get()) f.floor = w->transform().position().y;
    }
    f.home = ballObj.transform().position().xy();
    return f;
}

float Autoplayer::Evaluate(Vec2 d, const Flight& f, std::vector<Target> field, int power) const {
    float mass = f.mass, drag = f.drag, force = f.force, rb = f.radius;
    float left = f.left, right = f.right, floor = f.floor;
    if (d.y > 0) force += BallControler::kUpwardExtra;
    Vec2 g = f.gravity;
    Vec2 home = f.home;
    Vec2 p{home.x, home.y};
    Vec2 v{d.x * force / mass, d.y * force / mass};
    float bounce = BallControler::kHomeBounciness, sinceContact = 0, good = 0;
    int contacts = 0;
    for (int step = 0; step < 240 && sinceContact < 2 && p.y > floor; ++step) {
        v = v + g * kStep;
        v = v * (1 / (1 + kStep * drag));
        p = p + v * kStep;
        sinceContact += kStep;
        if (p.x - rb < left || p.x + rb > right) {
            p.x = p.x - rb < left ? left + rb : right - rb;
            v.x = -v.x * std::min(1.0f, bounce);
        }
        for (std::size_t i = 0; i < field.size(); ++i) {
            Target& t = field[i];
            Vec2 off = p - t.pos;
            float reach = rb + t.radius, dist = std::sqrt(off.x * off.x + off.y * off.y);
            if (dist >= reach || dist <= 1e-4f) continue;
            Vec2 n = off * (1 / dist);
            float vn = v.x * n.x + v.y * n.y;
            if (vn < 0) v = v - n * ((1 + std::min(1.0f, bounce)) * vn);
            p = t.pos + n * reach;
            float w = Danger(t.pos.y);
            sinceContact = 0;
            if (++contacts > 30) return good;
            bounce += bounce < 2 ? 0.7f : 1;
            if (t.locked) {
                t.locked = false;
                good += 0.5f * w;
                continue;
            }
            if (t.life >= 10) {
                good += 4 * w; // the ice melts at the first touch
                field.erase(field.begin() + std::ptrdiff_t(i));
                break;
            }
            int dealt = std::min(power, t.life);
            t.life -= dealt;
            good += w * float(dealt);
            if (t.life <= 0) {
                good += 3 * w;
                field.erase(field.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    return good;
}

void Autoplayer::Shoot(const std::vector<Target>& field) {
    Camera* cam = Camera::main();
    GameObject* ballObj = Shown(engine_, "Ball");
    if (!cam || !ballObj) return;
    auto* ctl = ballObj->GetComponent<BallControler>();
    int power = ctl ? ctl->ballPower : 1;
    float width = float(engine_.screenWidth()), height = float(engine_.screenHeight());
    Vec3 s0 = cam->WorldToScreenPoint(ballObj->transform().position());
    GameObject* box = GameObject::Find("TouchCollider");
    auto* touchBox = box ? box->GetComponent<BoxCollider2D>() : nullptr;
    const Flight flight = FlightNow(*ballObj);

    // Where a finger has to lift for this aim, or nothing if no finger can (off screen, on the band).
    auto fingerFor = [&](Vec2 d) -> std::optional<Vec2> {
        Vec2 step{d.x * cam->pixelWidth(), d.y * cam->pixelHeight()}; // the aim is in the view's units
        float len = std::sqrt(step.x * step.x + step.y * step.y);
        if (len < 1e-3f) return std::nullopt;
        step = step * (1 / len);
        for (float reach : {700.0f, 550.0f, 420.0f, 320.0f}) {
            Vec2 at{s0.x + step.x * reach, s0.y + step.y * reach};
            if (at.x < 8 || at.x > width - 8 || at.y < 8 || at.y > height - 8) continue;
            Vec3 w = cam->ScreenToWorldPoint({at.x, at.y, 0});
            // The power-up buttons all sit in the band the box covers.
            if (touchBox && touchBox->OverlapPoint(w.xy())) continue;
            return at;
        }
        return std::nullopt;
    };

    float bestGood = -1;
    Vec2 bestAt{};
    bool found = false;
    std::vector<Vec2> reachable;
    for (float deg = -178; deg <= -2; deg += 1.5f) {
        float a = deg * kPi / 180;
        Vec2 d{std::cos(a), std::sin(a)};
        auto at = fingerFor(d);
        if (!at) continue;
        // The aim the game will measure from where the finger lifts.
        Vec3 vp = cam->ScreenToViewportPoint({at->x, at->y, 0});
        Vec3 start = cam->WorldToViewportPoint(ballObj->transform().position());
        Vec2 aim = Vec2{vp.x - start.x, vp.y - start.y};
        float n = std::sqrt(aim.x * aim.x + aim.y * aim.y);
        if (n < 1e-6f) continue;
        aim = aim * (1 / n);
        reachable.push_back(*at);
        float good =
            Evaluate(aim, flight, field, power) * (1 + 0.02f * rng_.Value()); // ties broken by chance
        if (good > bestGood) bestGood = good, bestAt = *at, found = true;
    }
    if (!found) return;
    float noise = aimNoiseDegrees;
    if (skill < 1 && rng_.Value() > skill) {
        bestAt = reachable[std::size_t(rng_.Int(0, int(reachable.size()) - 1))];
        noise += (1 - skill) * 20;
    }
    // A thumb is not a protractor: the lift lands a little off the chosen aim.
    if (noise > 0) {
        float a = (rng_.Float(-1, 1) + rng_.Float(-1, 1)) / 2 * noise * kPi / 180;
        Vec2 off = bestAt - Vec2{s0.x, s0.y};
        Vec2 turned{off.x * std::cos(a) - off.y * std::sin(a), off.x * std::sin(a) + off.y * std::cos(a)};
        Vec2 at = Vec2{s0.x, s0.y} + turned;
        Vec3 w = cam->ScreenToWorldPoint({at.x, at.y, 0});
        if (at.x >= 8 && at.x <= width - 8 && at.y >= 8 && !(touchBox && touchBox->OverlapPoint(w.xy())))
            bestAt = at;
    }
    // Down part of the way out, a drag to the lifting point, and the lift.
    Vec2 from{s0.x + (bestAt.x - s0.x) * 0.6f, s0.y + (bestAt.y - s0.y) * 0.6f};
    Vec3 wf = cam->ScreenToWorldPoint({from.x, from.y, 0});
    if (touchBox && touchBox->OverlapPoint(wf.xy())) from = bestAt;
    int think = rng_.Int(4, 14);
    Plan(think, Input::Kind::Down, from);
    int dragEnd = think + 2;
    if (dragTicks > 0) {
        // A thumb's path bows a little off the straight line and ends on the aim.
        Vec2 d = bestAt - from;
        Vec2 side{-d.y * 0.08f, d.x * 0.08f};
        for (int i = 1; i <= dragTicks; ++i) {
            float t = float(i) / float(dragTicks);
            float bow = 4 * t * (1 - t);
            // and a sensor's jitter of up to a pixel on each reading
            Vec2 shake{rng_.Float(-1, 1), rng_.Float(-1, 1)};
            if (i == dragTicks) shake = {0, 0};
            Plan(think + i, Input::Kind::Move,
                 {from.x + d.x * t + side.x * bow + shake.x, from.y + d.y * t + side.y * bow + shake.y});
        }
        dragEnd = think + dragTicks;
    } else {
        Plan(dragEnd, Input::Kind::Move, bestAt);
    }
    Plan(dragEnd + 2, Input::Kind::Up, bestAt);
    ++current_.rounds;
    fireballArmed_ = false;
    lastProgress_ = engine_.clock().Now();
    waitUntil_ = engine_.clock().Frame() + std::uint64_t(dragEnd + 8);
}

} // namespace tp
