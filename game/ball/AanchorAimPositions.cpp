#include "game/ball/AanchorAimPositions.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/Camera.hpp"

namespace tp {

void AanchorAimPositions::Awake() {
    Camera* cam = Camera::main();
    if (!cam) return;
    float camZ = cam->transform().position().z;
    // The view's top-right corner: the camera is fitted inside the safe area, whose edge the walls keep.
    float edge = cam->ViewportToWorldPoint({1, 1, camZ}).x;
    float q = edge * 0.5f * 0.5f;
    GameObject* top = _topWall.Get();
    y = (top ? top->transform().position().y : 0) - 5;
    const float factors[4] = {-0.9f, -2.8f, 0.9f, 2.8f};
    Ref<GameObject>* markers[4] = {&_1, &_2, &_3, &_4};
    for (int i = 0; i < 4; ++i) {
        x = factors[i] * q;
        vector3 = {x, y, 0};
        if (GameObject* m = markers[i]->Get()) m->transform().SetPositionAndRotation(vector3, {0, 0, 0});
    }
    if (GameObject* s = shellReciveverCollider.MustGet())
        s->transform().SetPosition(cam->ViewportToWorldPoint({0.05f, 0.95f, 0}));
    if (GameObject* t = touchCollider.MustGet())
        t->transform().SetPosition(cam->ViewportToWorldPoint({0.5f, 0.97f, 0}));
}

} // namespace tp
