#include "game/ball/TopFrame.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/ball/BallControler.hpp"
#include "game/ball/BallVFX.hpp"
#include "game/core/DataContainer.hpp"
#include "game/core/GameEvents.hpp"
#include "game/core/Trace.hpp"

namespace tp {

void TopFrame::OnTriggerEnter2D(Collider2D& other) {
    GameObject& bubble = other.gameObject();
    if (!bubble.CompareTag("Bubble")) return;
    Trace::Event("ceiling_reached", {{"pos", Trace::Xy(bubble.transform().position())}});
    EndGame();
}

void TopFrame::EndGame() {
    reached = true;
    if (GameObject* ball = GameObject::Find("Ball")) {
        if (auto* sr = ball->GetComponent<SpriteRenderer>()) sr->SetEnabled(false);
        if (auto* bc = ball->GetComponent<BallControler>()) {
            auto trails = bc->Trails();
            for (std::size_t i = 0; i < trails.size() && i < 2; ++i) trails[i]->emitting = false;
            for (std::size_t i = 0; i < trails.size() && i < 2; ++i) trails[i]->Clear();
            bc->SetEnabled(false);
            if (BallVFX* vfx = bc->ballVFX.MustGet()) vfx->ChangeDotActiveState(false);
        }
        // Ended from the pause panel the ball may be in flight: a hidden ball must not go on bursting
        // bubbles.
        if (auto* body = ball->GetComponent<Rigidbody2D>()) body->FreezeAll();
        if (auto* circle = ball->GetComponent<CircleCollider2D>()) circle->SetEnabled(false);
    }
    if (DataContainer* d = DataContainer::instance.Get(); d && d->Sound())
        if (auto* audio = GetComponent<AudioSource>()) audio->Play();
    StartCoroutine(GameOver());
}

Routine TopFrame::GameOver() {
    if (GameObject* loader = sceneLoaderGameobject.MustGet()) loader->SetActive(true);
    co_await Wait{kGameOverDelay};
    Trace::Event("game_over");
    if (GameEvents* hub = GameEvents::current.Get()) hub->GameoverActivated();
}

} // namespace tp
