// AnchorRelease: on each anchor marker; a finger on the marker drops the anchor.
//
// Every frame while the marker is shown, the first touch (any phase, so a
// finger sliding onto the marker counts) is taken to the world; if the
// marker's box contains it, an anchor is placed 35 units above the marker and
// the whole "AnchorMarker" group is hidden, so one anchor falls per round.
#pragma once

#include "engine/object/Component.hpp"

namespace tp {

class AnchorRelease : public Behaviour {
  public:
    void Update() override;
    /// Places "Prefab/Anchor" 35 units above the marker, plays its drop sound, hides the markers.
    void ReleaseAnchor();
    bool Call(std::string_view op) override;
};

} // namespace tp
