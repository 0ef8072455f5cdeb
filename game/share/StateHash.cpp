#include "game/share/StateHash.hpp"

#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/ScreenOnly.hpp"
#include "game/field/NormalBubbleHandler.hpp"
#include "game/flow/GameManager.hpp"

#include <cmath>
#include <cstdio>

namespace tp {

void StateHash::Add(std::int64_t v) {
    auto u = std::uint64_t(v);
    for (int i = 0; i < 8; ++i) {
        h_ ^= (u >> (8 * i)) & 0xff;
        h_ *= 1099511628211ull;
    }
}

void StateHash::Add(std::string_view s) {
    Add(std::int64_t(s.size()));
    for (unsigned char c : s) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
}

void StateHash::AddUnits(float v) {
    // NaN and huge values still hash the same everywhere.
    double d = double(v) * 1000.0;
    Add(std::isfinite(d) && std::fabs(d) < 9e18 ? std::llround(d) : std::int64_t(0x7ff0000000000000ll));
}

std::string StateHash::Hex(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

namespace {

void AddObject(StateHash& h, const GameObject& o) {
    if (o.IsDestroyed() || ScreenOnly::Marks(o)) return;
    h.Add(o.name);
    h.Add(o.tag);
    h.Add(o.activeInHierarchy() ? 1 : 0);
    Vec3 p = o.transform().position();
    h.AddUnits(p.x);
    h.AddUnits(p.y);
    if (auto* b = o.GetComponent<NormalBubbleHandler>()) {
        h.Add(b->bubbleLife);
        h.Add(b->isLockBubble);
        h.Add(b->flagLock);
        h.Add(b->iceMelted);
    }
    if (auto* gm = o.GetComponent<GameManager>()) {
        h.Add(gm->Score());
        h.Add(gm->Shell());
    }
}

void AddPlayerData(StateHash& h) {
    if (const DataContainer* d = DataContainer::instance.Get()) {
        for (std::int64_t v : {d->FireBallLVL(), d->FireBallStar(), d->FireBallAmount(), d->AnchorAmount(),
                               d->ShellAmount(), d->PearlAmount(), d->PlayerLastScore(), d->PlayerHighScore(),
                               d->PlayerPlayedCounter(), d->selectedBackground})
            h.Add(v);
        for (std::int64_t v : {d->Music(), d->Sound(), d->Vibration(), d->ShowAds(), d->X2Score()}) h.Add(v);
        h.Add(std::int64_t(d->BackgroundUnlocked().size()));
        for (std::int32_t n : d->BackgroundUnlocked()) h.Add(n);
    }
}

} // namespace

std::uint64_t StateHash::Of(const Engine& engine) {
    StateHash h;
    h.Add(std::int64_t(engine.clock().Frame()));
    engine.ForEachObject([&](GameObject& o) { AddObject(h, o); });
    AddPlayerData(h);
    return h.value();
}

std::uint64_t StateHash::OfGame(Engine& engine, std::uint64_t startFrame) {
    StateHash h;
    h.Add(std::int64_t(engine.clock().Frame() - startFrame));
    for (const auto& o : engine.activeScene().objects()) AddObject(h, *o);
    AddPlayerData(h);
    return h.value();
}

} // namespace tp
