// MenuGame: the real menu scene, headless, seeded, saving into a folder of its own.
//
//     MenuGame g([](DataContainer& d) { d.PearlAmount(1); });   // saved before the scene loads
//     g.Open("GalleryButton");
//     g.Press("GalleryScreen/Panel/Grid/Background2");
//
// With a setup the store is created first, given the test's values and saved (the screens re-read the
// save files when they open); then the menu scene is loaded, whose own store sees the first one and
// removes itself. Without a setup the scene starts a new player. Files written into `dir` before the
// scene loads (damaged saves) are what the store reads. Lookups and presses: SceneGame.
#pragma once

#include "engine/ads/AdNetwork.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/scenes/MenuScene.hpp"
#include "tests/game/SceneGame.hpp"

#include <functional>
#include <string>

namespace tp::test {

class MenuGame : public SceneGame {
  public:
    explicit MenuGame(std::function<void(DataContainer&)> setup = {},
                      std::function<void(const TempFolder&)> files = {}, EngineConfig config = {})
        : SceneGame(files) {
        Boot(config, 11);
        if (setup) {
            DataContainer& d = StoreFirst();
            setup(d);
            d.Save1ValuesChanged();
            d.Save2ValuesChanged();
            d.SaveSetting();
        }
        LoadScene(kMenuSceneIndex);
    }

    /// Opens a screen from the main screen's row of buttons.
    void Open(const std::string& button, Where where = Where::current()) {
        Press("Canvas/MainPanel/ScreenButtons/" + button, where);
    }
    /// Goes back from a screen to the main screen.
    void Back(const std::string& screen, Where where = Where::current()) {
        Press("Canvas/" + screen + "/Panel/BackButton", where);
    }
};

} // namespace tp::test
