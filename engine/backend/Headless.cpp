#include "engine/backend/Backend.hpp"

#include "engine/object/Engine.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tp {

int RunHeadless(Engine& engine, const HeadlessOptions& o) {
    // Drawing costs time the autoplayer and soak runs do not need: only a screenshot asks for it.
    RenderSystem* render = o.screenshot ? &engine.Module<RenderSystem>() : nullptr;
    engine.Module<UiSystem>().SetSafeAreaInsets(
        {o.safeArea.left, o.safeArea.top, o.safeArea.right, o.safeArea.bottom});
    if (o.firstScene >= 0) {
        if (!SceneManager::Builder(o.firstScene)) {
            std::fprintf(stderr, "tidepop: no scene has build index %d\n", o.firstScene);
            return 1;
        }
        engine.LoadSceneNow(o.firstScene);
    }
    double step = engine.config().fixedStepSeconds;
    long long frames = o.frames;
    if (o.seconds > 0) frames = std::max(frames, (long long)std::ceil(o.seconds / step - 1e-9));
    // A screenshot needs at least one drawn frame.
    if (render && frames < 1) frames = 1;
    engine.Step(int(frames), 1.0 / std::max(o.fps, 1));
    std::string error;
    if (render && !render->SaveScreenshot(*o.screenshot, error)) {
        std::fprintf(stderr, "tidepop: could not write the screenshot %s: %s\n", o.screenshot->c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}

} // namespace tp
