// DoubleScoreBadge: tells the player that the prize draw's double score is on.
//
// Shows `badge` while DataContainer's x2Score is true, hides it otherwise; it
// follows the store every frame, so a double score that ends is never shown.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/GameObject.hpp"

namespace tp {

class DoubleScoreBadge : public Behaviour {
  public:
    Ref<GameObject> badge; ///< set with the scene

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
};

} // namespace tp
