#include "game/menus/NoticeTakeover.hpp"

#include "engine/object/GameObject.hpp"

namespace tp {

void NoticeTakeover::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    GameObject* parent = animator.gameObject().parent();
    const auto& controller = animator.runtimeAnimatorController;
    if (!parent || !controller) return;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        auto* other = parent->GetChild(i)->GetComponent<Animator>();
        if (!other || other == &animator || !other->isActiveAndEnabled()) continue;
        const auto& theirs = other->runtimeAnimatorController;
        if (!theirs || theirs->name != controller->name || other->currentState() != showing) continue;
        other->SetTrigger(hide);
        other->Tick(0); // hidden in this frame, not after it has been drawn once more
    }
}

} // namespace tp
