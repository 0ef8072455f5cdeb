#include "game/menus/AnimatorRewind.hpp"

#include "engine/anim/Animator.hpp"

namespace tp {

void AnimatorRewind::OnDisable() {
    if (auto* a = GetComponent<Animator>()) a->SetController(a->runtimeAnimatorController);
}

} // namespace tp
