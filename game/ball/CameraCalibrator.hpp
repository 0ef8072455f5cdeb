// CameraCalibrator: fits the main camera to the field once, when the scene starts.
//
// The rink's world bounds are the field the player must see whole: the walls'
// width and everything from the floor up to the roof above the waiting ball. The fit keeps
// clear what the interface keeps clear: the screen's safe area (notches,
// system bars), the banner's strip while advertisements are on, and the
// interface's band at the top (`topClearance`). The camera's view is set to
// that content area (its viewport), the whole rink fits below the band, its
// top right under it; a screen taller than the rink shows more water below
// the floor, a wider one more field beside the rink (the walls stand at the
// view's edges, and the rink is stretched across to meet them). The picture
// still reaches the screen's edges. A later change of the screen's size, its
// safe area or the banner's strip (a browser's window) fits the camera again
// to the rink as it stands, so the walls and rows stay whole.
#pragma once

#include "engine/object/Component.hpp"
#include "engine/object/Object.hpp"
#include "engine/render/ScreenArea.hpp"

#include <array>

namespace tp {

class Camera;
class SpriteRenderer;
struct Bounds;

class CameraCalibrator : public Behaviour {
  public:
    Ref<SpriteRenderer> rink; ///< the field to show whole; its world bounds drive the fit
    float topClearance = 0;   ///< interface reference pixels kept at the top for the interface's band

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Fits `cam` so that `field` (world units) shows whole in the interface's content area, below
    /// `topClearance` reference pixels at its top. Reads the content area from the interface module.
    static void Fit(Camera& cam, const Bounds& field, float topClearance);
    /// Screen pixels per world unit of that fit in `content` (screen pixels) at the interface's `uiScale`;
    /// 0 where nothing fits.
    static float PixelsPerUnit(const ScreenArea::Rect& content, float uiScale, Vec2 field,
                               float topClearance);
    /// The same for the banner strip a scene with this camera will keep (as Awake sets it), before it
    /// exists: what the play scene's pictures are painted for. `uiScale` receives the interface's scale.
    static float PlannedPixelsPerUnit(Vec2 field, float topClearance, float& uiScale);

  private:
    bool keptStrip_ = false;           ///< this scene asked the interface to keep the banner's strip
    std::array<float, 6> fittedFor_{}; ///< screen size and content area of the last fit
};

} // namespace tp
