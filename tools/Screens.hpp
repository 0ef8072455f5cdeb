// Screens: every screen of the game on every screen shape, for looking at them side by side
// (`make screens`, `tidepop --screens DIR`) and for the interface's layout checks.
//
//     for (const ScreenShape& shape : ScreenShapes())
//         for (const ScreenEntry& entry : ScreenEntries()) {
//             ScreenStage stage(shape);             // the menu of a mid-game player, headless
//             if (!entry.reach(stage)) ...          // the taps and waits that lead to the screen
//             stage.SavePng("menu.png");            // draws one frame
//         }
//
// The list of screens is ScreenEntries() in Screens.cpp, in one place: a new screen is one more entry
// there (a name and the way to reach it from the menu), and both the pictures and the layout checks
// pick it up. Each stage is a fresh program: its own engine, advertisement network and save folder
// (removed with the stage), the local clock following game time, so every run draws the same pictures.
#pragma once

#include "engine/object/Engine.hpp"
#include "engine/ui/UiSystem.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tp {

class GameObject;
class SimulatedAdNetwork;

struct ScreenShape {
    std::string name; ///< also the pictures' folder
    int width = 1080, height = 1920;
    UiSystem::Insets safeArea;
    /// Screen pixels per density-independent pixel (Android's dp): what a finger's 48 dp are here.
    float pixelsPerDp = 3;
};

/// The shapes the game is checked on: 9:16, 9:19.5, 9:20, 9:20 with a notch and a gesture bar, 3:4.
const std::vector<ScreenShape>& ScreenShapes();

class ScreenStage {
  public:
    explicit ScreenStage(const ScreenShape& shape);
    ~ScreenStage();
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    const ScreenShape& shape() const { return shape_; }
    Engine& engine() { return *engine_; }
    SimulatedAdNetwork& ads() { return *ads_; }

    /// Fixed frames of 1/60 s for `seconds` of game time, not drawn.
    void Run(double seconds);
    /// An object by path from a root's name ("Canvas/ShopScreen/Panel"), shown or hidden; null if none.
    GameObject* Find(const std::string& path) const;
    /// A finger's tap on the middle of a widget (down one frame, up the next); false if it is not on screen.
    bool Press(const std::string& path);
    /// A tap at a screen point, pixels from the lower-left corner.
    void Tap(Vec2 at);
    /// Enters the play scene, as the play button does once no interstitial is in the way.
    void Play();
    /// Draws one frame and writes it as PNG.
    bool SavePng(const std::filesystem::path& file);
    /// What the Share button last copied: the stage's own clipboard.
    const std::string& clipboard() const { return clipboard_; }

  private:
    ScreenShape shape_;
    std::filesystem::path saves_;
    std::string oldSaves_;
    SimulatedAdNetwork* ads_ = nullptr;
    std::string clipboard_;
    std::unique_ptr<Engine> engine_;
};

struct ScreenEntry {
    std::string name;
    /// Brings a fresh stage (the menu, just started) to the screen; false if something on the way is missing.
    std::function<bool(ScreenStage&)> reach;
};

/// Every screen, in the order the contact sheets show them.
const std::vector<ScreenEntry>& ScreenEntries();

/// Writes DIR/SHAPE/NN-NAME.png for every shape and screen; reports what went wrong on stderr.
bool WriteScreens(const std::filesystem::path& dir);

} // namespace tp
