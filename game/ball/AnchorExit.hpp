// AnchorExit: on the dropped anchor; once it falls into the floor it has left the play.
//
// The floor removes the anchor only seconds later and it keeps falling until then, straight through
// the spawn line of the row its own exit starts: its shape goes off at the floor, so no bubble placed
// after that is ever hit by it.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class AnchorExit : public Behaviour {
  public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace tp
