// The menu screens, one builder each, and what they share: the canvas they hang on, the button feedback
// and the way back to the main screen. Each screen is a full-canvas object, hidden until its button on the
// main screen opens it.
#pragma once

#include "engine/object/Object.hpp"
#include "engine/object/Scene.hpp"

#include <functional>
#include <string>

namespace tp {

class AudioSource;
class buttonSoundAndVibration;

namespace menu {

struct ScreenContext {
    Scene& scene;
    GameObject& canvas;
    Ref<buttonSoundAndVibration> feedback;
    /// Hides a screen and shows the main screen again.
    std::function<void(GameObject& screen)> back;

    /// The click and vibration of a press.
    void Feedback() const;
    /// A handler that gives the press feedback and then runs `then`.
    std::function<void()> Press(std::function<void()> then) const;
};

/// The frame every screen has: dim backdrop, panel, title, back button, and the wallet when asked.
struct ScreenFrame {
    GameObject* root;
    GameObject* panel;
};
ScreenFrame AddScreenFrame(const ScreenContext& ctx, std::string name, std::string title, bool wallet);
/// A notice text on a panel, played by "Run".
GameObject& AddNotice(Scene& s, GameObject& parent, std::string name, float y, std::string text);

GameObject& AddGalleryScreen(const ScreenContext& ctx);
GameObject& AddUpgradeScreen(const ScreenContext& ctx);
GameObject& AddShopScreen(const ScreenContext& ctx);
GameObject& AddProfileScreen(const ScreenContext& ctx);
GameObject& AddSettingsScreen(const ScreenContext& ctx, AudioSource* menuMusic);

} // namespace menu
} // namespace tp
