#include "game/ball/CameraCalibrator.hpp"

#include "engine/ads/AdNetwork.hpp"
#include "engine/object/Engine.hpp"
#include "engine/object/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/DataContainer.hpp"

#include <algorithm>

namespace tp {

namespace {
// What a fit depends on: the screen's size and the interface's content area.
std::array<float, 6> FitInputs() {
    Engine& e = Engine::Current();
    UiSystem::Rect c = e.Module<UiSystem>().contentArea();
    return {float(e.screenWidth()), float(e.screenHeight()), c.x0, c.y0, c.x1, c.y1};
}
} // namespace

void CameraCalibrator::Awake() {
    // With advertisements on, the game asks for a banner at the bottom as it starts: its strip is kept
    // from the first frame, so the field never jumps when the banner arrives.
    DataContainer* d = DataContainer::instance.Get();
    if (d && d->ShowAds()) {
        Engine::Current().Module<UiSystem>().SetBannerStrip(
            AdNetwork::Get().BannerHeight(BannerSize::AdaptiveSmart));
        keptStrip_ = true;
    }
    Camera* cam = Camera::main();
    SpriteRenderer* r = rink.Get();
    if (!cam || !r) return;
    Fit(*cam, r->bounds(), topClearance);
    fittedFor_ = FitInputs();
    // The rink spans the view from wall to wall: a view wider than the rink shows more field beside it.
    // (Fitting again to the widened rink gives the same camera.)
    float viewWidth = 2 * cam->orthographicSize * cam->aspect(), width = r->bounds().size.x;
    if (width > 0 && viewWidth > width) {
        Vec3 k = r->transform().localScale();
        r->transform().SetLocalScale({k.x * viewWidth / width, k.y, k.z});
    }
}

void CameraCalibrator::Update() {
    if (FitInputs() == fittedFor_) return;
    fittedFor_ = FitInputs();
    Camera* cam = Camera::main();
    if (SpriteRenderer* r = rink.Get(); cam && r) Fit(*cam, r->bounds(), topClearance);
}

void CameraCalibrator::OnDestroy() {
    if (!keptStrip_) return;
    if (Engine* e = Engine::TryCurrent()) e->Module<UiSystem>().SetBannerStrip(0);
}

void CameraCalibrator::Fit(Camera& cam, const Bounds& field, float topClearance) {
    Engine& e = Engine::Current();
    auto& ui = e.Module<UiSystem>();
    UiSystem::Rect c = ui.contentArea();
    float sw = float(e.screenWidth()), sh = float(e.screenHeight());
    float ppu = PixelsPerUnit(c, ui.scale(), field.size.xy(), topClearance);
    if (ppu <= 0 || sw <= 0 || sh <= 0) return; // nothing to fit into, or no picture yet
    float band = std::clamp(topClearance * ui.scale(), 0.0f, c.height() * 0.5f);
    cam.rect = {c.x0 / sw, c.y0 / sh, c.width() / sw, c.height() / sh};
    cam.orthographicSize = c.height() / (2 * ppu);
    float top = field.center.y + field.size.y / 2 + band / ppu; // world y at the content area's top
    Vec3 p = cam.transform().position();
    cam.transform().SetPosition({field.center.x, top - cam.orthographicSize, p.z});
}

float CameraCalibrator::PixelsPerUnit(const ScreenArea::Rect& c, float uiScale, Vec2 field,
                                      float topClearance) {
    if (c.width() <= 0 || c.height() <= 0 || field.x <= 0 || field.y <= 0) return 0;
    float band = std::clamp(topClearance * uiScale, 0.0f, c.height() * 0.5f);
    return std::min(c.width() / field.x, (c.height() - band) / field.y);
}

float CameraCalibrator::PlannedPixelsPerUnit(Vec2 field, float topClearance, float& uiScale) {
    Engine& e = Engine::Current();
    auto& area = e.Module<ScreenArea>();
    DataContainer* d = DataContainer::instance.Get();
    float strip =
        d && d->ShowAds() ? AdNetwork::Get().BannerHeight(BannerSize::AdaptiveSmart) : area.bannerStrip();
    ScreenArea::Rect c = area.contentArea(strip);
    uiScale = ScreenArea::FitScale(c, ScreenArea::kReference);
    return PixelsPerUnit(c, uiScale, field, topClearance);
}

} // namespace tp
