// BackGroundsPanelDisabler: on a gallery entry's cover; finishes the unlocked look when the cover's unlock
// animation ends (the animation calls OpenedBackground).
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"

namespace tp {

class GameObject;
class Image;
struct Sprite;

class BackGroundsPanelDisabler : public Behaviour {
  public:
    /// The entry's price display.
    Ref<GameObject> cost;
    /// The entry's background picture.
    const Sprite* sprite = nullptr;
    /// The entry's picture.
    Ref<Image> image;

    /// Hides the price, shows the picture untinted and hides the cover.
    void OpenedBackground();
    bool Call(std::string_view op) override;
};

} // namespace tp
