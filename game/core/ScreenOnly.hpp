// ScreenOnly: marks an object, with everything under it, as the screen's alone: a hint or a notice that
// tells the player something and holds no state of the game. The state hash leaves such objects out, so
// whether a player sees them (a first game, a replay on other saves) never makes two runs of the same
// game differ.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

class ScreenOnly : public Component {
  public:
    /// True when `o` or one of its parents carries the mark.
    static bool Marks(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (p->GetComponent<ScreenOnly>()) return true;
        return false;
    }
};

} // namespace tp
