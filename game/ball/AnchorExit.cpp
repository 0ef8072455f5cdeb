#include "game/ball/AnchorExit.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/physics/Physics2D.hpp"

namespace tp {

void AnchorExit::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag("Respawn")) return;
    for (Collider2D* shape : gameObject().GetComponents<Collider2D>()) shape->SetEnabled(false);
}

} // namespace tp
