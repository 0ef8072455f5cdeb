// Templates of the ball's part of the play scene.
#include "game/scenes/TemplatesBall.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace tp {

void RegisterBallTemplates() {
    // One dot of the aim line: a small disc, drawn over the bubbles.
    Resources::Register("Prefab/AimDot", [](Scene& s) -> GameObject& {
        GameObject& dot = s.Create("AimDot");
        auto& sr = dot.AddComponent<SpriteRenderer>();
        sr.sprite = Sprite::Find("aim_dot");
        sr.sortingOrder = 30;
        return dot;
    });
}

} // namespace tp
