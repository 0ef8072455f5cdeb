// AmountLabel: a text that follows one of the player's amounts (pearls or shells) every frame, for the
// wallet shown on the screens where they are spent.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class AmountLabel : public Behaviour {
  public:
    enum class Amount { Pearls, Shells };
    Amount amount = Amount::Pearls;

    void Update() override;
};

} // namespace tp
