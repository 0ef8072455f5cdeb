// The anchor dropped in an anchor round: it falls under gravity through its
// column, a trigger so it passes through the bubbles it bursts, until it
// falls into the floor: from there on it touches nothing until the floor removes it.
#include "engine/audio/AudioSource.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/assets/Audio.hpp"
#include "game/ball/AnchorExit.hpp"
#include "game/scenes/PlayHud.hpp"

namespace tp {

namespace {
constexpr float kGravityScale =
    1;                       // with the scene's gravity it crosses the field in about 1.3 s, like a ball
constexpr Vec2 kShape{6, 9}; // world units: the anchor's body, a little narrower than a bubble
} // namespace

void RegisterAnchorTemplate() {
    Resources::Register("Prefab/Anchor", [](Scene& s) -> GameObject& {
        GameObject& a = s.Create("Anchor");
        a.tag = "Anchor";
        auto& r = a.AddComponent<SpriteRenderer>();
        r.sprite = Sprite::Find("anchor");
        r.sortingOrder = 30;
        auto& body = a.AddComponent<Rigidbody2D>();
        body.bodyType = BodyType::Dynamic;
        body.gravityScale = kGravityScale;
        auto& box = a.AddComponent<BoxCollider2D>();
        box.size = kShape;
        box.isTrigger = true;
        auto& drop = a.AddComponent<AudioSource>();
        drop.clip = Audio::Clip("anchor");
        a.AddComponent<AnchorExit>(); // past the floor it bursts nothing more
        return a;
    });
}

} // namespace tp
