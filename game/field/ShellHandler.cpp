#include "game/field/ShellHandler.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/time/Time.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/Trace.hpp"
#include "game/flow/GameManager.hpp"

#include <algorithm>

namespace tp {
namespace {

constexpr float kRestSeconds = 0.7f;
const Vec3 kTargetViewport{0.05f, 0.92f, 0}; // under the shell counter, top left

} // namespace

void ShellHandler::OnEnable() {
    GameObject* gm = GameObject::Find("GameManager");
    gameManager = gm ? gm->GetComponent<GameManager>() : nullptr;
    StartCoroutine(Mover());
    StartCoroutine(Fader());
}

Routine ShellHandler::Mover() {
    co_await Wait{kRestSeconds};
    moveTime = 0;
    if (Camera* cam = Camera::main()) endShellPosition = cam->ViewportToWorldPoint(kTargetViewport);
    endShellPosition.z = 0;
    startShellPosition = transform().position();
    while (moveTime < moveDuration) {
        moveTime += Time::deltaTime();
        Vec3 p = Vec3::Lerp(startShellPosition, endShellPosition, std::min(moveTime / moveDuration, 1.0f));
        transform().SetPosition({p.x, p.y, 0});
        co_await NextFrame{};
    }
}

Routine ShellHandler::Fader() {
    co_await Wait{kRestSeconds};
    auto* r = GetComponent<SpriteRenderer>();
    if (!r) co_return;
    Color c = r->materialColor;
    // 1.00, 0.97, ... 0.01: the shell stays faintly visible at the counter.
    for (int step = 0;; ++step) {
        float alpha = 1.0f - 0.03f * float(step);
        if (alpha <= 0) break;
        r->color = {c.r, c.g, c.b, alpha};
        co_await Wait{0.01f};
    }
}

void ShellHandler::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().CompareTag("ShellReciever")) Collect();
}

void ShellHandler::Collect() {
    if (collected_) return;
    collected_ = true;
    if (GameManager* gm = gameManager.MustGet()) {
        gm->Shell(gm->Shell() + 1);
        Trace::Event("shell_counted", {{"shell", gm->Shell()}});
    }
    DataContainer* d = DataContainer::instance.Get();
    if (d && d->Sound())
        if (GameObject* receiver = GameObject::FindWithTag("ShellReciever"))
            if (auto* source = receiver->GetComponent<AudioSource>()) source->Play();
    // Routines first: outside a frame (a test calling this directly) the object goes at once.
    StopAllCoroutines();
    Destroy(gameObject());
}

} // namespace tp
