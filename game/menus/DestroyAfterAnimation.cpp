#include "game/menus/DestroyAfterAnimation.hpp"

#include "engine/object/GameObject.hpp"
#include "engine/object/Scene.hpp"

namespace tp {

void DestroyAfterAnimation::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
    Destroy(animator.gameObject(), state.length);
}

} // namespace tp
