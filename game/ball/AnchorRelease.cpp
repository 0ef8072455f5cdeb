#include "game/ball/AnchorRelease.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"

namespace tp {

void AnchorRelease::Update() {
    if (Input::touchCount() <= 0) return;
    Camera* cam = Camera::main();
    auto* box = GetComponent<BoxCollider2D>();
    if (!cam || !box) return;
    Touch t = Input::GetTouch(0);
    Vec3 w = cam->ScreenToWorldPoint({t.position.x, t.position.y, 0});
    if (box->OverlapPoint({w.x, w.y})) ReleaseAnchor();
}

void AnchorRelease::ReleaseAnchor() {
    Vec3 p = transform().position();
    if (const Template* tpl = Resources::Load("Prefab/Anchor")) {
        GameObject& anchor = Instantiate(tpl, {p.x, p.y + 35, 0}, {0, 0, 0});
        if (DataContainer* d = DataContainer::instance.Get(); d && d->Sound())
            if (auto* a = anchor.GetComponent<AudioSource>()) a->Play();
        Trace::Event("anchor_drop", {{"pos", Trace::Xy(anchor.transform().position())}});
    }
    if (GameObject* group = GameObject::Find("AnchorMarker")) group->SetActive(false);
}

bool AnchorRelease::Call(std::string_view op) {
    if (op != "ReleaseAnchor") return false;
    ReleaseAnchor();
    return true;
}

} // namespace tp
