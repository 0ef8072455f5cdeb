#include "game/ball/BallVFX.hpp"

#include "engine/core/Random.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/time/Time.hpp"

#include <algorithm>
#include <cmath>

namespace tp {
namespace {

/// Hue on the 0..1 colour wheel, saturation and value 0..1.
Color FromHsv(float h, float s, float v) {
    h = (h - std::floor(h)) * 6.0f;
    int sector = int(h) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p, 1};
    case 1:
        return {q, v, p, 1};
    case 2:
        return {p, v, t, 1};
    case 3:
        return {p, q, v, 1};
    case 4:
        return {t, p, v, 1};
    default:
        return {v, p, q, 1};
    }
}

} // namespace

void BallVFX::Awake() {
    m_dotGap = 1.0f / float(dotAmount);
    SpawnDots();
}

void BallVFX::SpawnDots() {
    m_dotArray.assign(std::size_t(std::max(dotAmount, 0)), {});
    if (!dotPrefab) return;
    for (auto& dot : m_dotArray) {
        GameObject& d = Instantiate(dotPrefab);
        d.SetActive(false);
        dot = &d;
    }
}

void BallVFX::SetDotStartPos(Vec3 pos) {
    for (auto& dot : m_dotArray)
        if (GameObject* d = dot.MustGet()) d->transform().SetPosition(pos);
}

void BallVFX::SetDotPosition(Vec3 startPos, Vec3 endPos) {
    // The finger's point is never taken below y = -40: the line keeps turning but stops growing downwards.
    if (endPos.y < -40) endPos.y = -40;
    Vec3 mid = (startPos + endPos) / 2;
    float offset = 0;
    float dt = Time::deltaTime();
    for (int i = 0; i < int(m_dotArray.size()); ++i) {
        float t = m_dotGap * float(i);
        Vec2 base = startPos.xy() + (mid.xy() - startPos.xy()) * t;
        Vec2 target{base.x, base.y + offset};
        float curve = followCurve ? followCurve(t) : 0.0f;
        float k = std::clamp((1 - curve) * followedSpeed * dt, 0.0f, 1.0f);
        if (GameObject* d = m_dotArray[std::size_t(i)].Get()) {
            Vec2 p = d->transform().position().xy();
            d->transform().SetPosition(Vec3(p + (target - p) * k));
        }
        if (i > dotAmount / 2)
            offset -= 0.5f;
        else
            offset += 0.5f;
    }
}

void BallVFX::ChangeDotActiveState(bool state) {
    Random& rng = Random::Engine();
    float h1 = rng.Float(0, 0.2f), h2 = rng.Float(0.3f, 0.5f);
    float h3 = rng.Float(0.5f, 0.7f), h4 = rng.Float(0.75f, 1);
    Color a = FromHsv(rng.Float(h1, h2), 1, 1);
    Color b = FromHsv(rng.Float(h3, h4), 1, 1);
    for (int i = 0; i < int(m_dotArray.size()); ++i) {
        GameObject* d = m_dotArray[std::size_t(i)].Get();
        if (!d) continue;
        d->SetActive(state);
        if (auto* sr = d->GetComponent<SpriteRenderer>()) sr->color = Color::Lerp(a, b, 0.1f * float(i));
    }
}

} // namespace tp
