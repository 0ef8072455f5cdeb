// The menu screens (gallery, upgrades, shop, profile, settings, music) that join the menu scene.
//
// BuildMenuScene makes the scene's frame first (store, advertisement object, camera, background, the
// play-scene preloader, the canvas with the play button, the bonus button and the prize draw) and then
// calls AddMenuScreens with the objects the screens hang on. MenuScreens.cpp holds the screens; until they
// are built it adds nothing, and the file is replaced whole by the one that builds them.
#pragma once

namespace tp {

class GameObject;
class Scene;
class Text;
class buttonSoundAndVibration;

struct MenuObjects {
    GameObject* canvas = nullptr;     ///< the interface root (1080 x 1920 reference, safe area)
    GameObject* mainPanel = nullptr;  ///< the main screen: title, play and bonus buttons
    GameObject* background = nullptr; ///< the world background; carries BackGroundChanger
    GameObject* camera = nullptr;     ///< "Main Camera"
    GameObject* dataContainer = nullptr;
    GameObject* prizeDraw =
        nullptr; ///< the prize-draw panel (inactive while closed), drawn above the screens
    buttonSoundAndVibration* buttonSound = nullptr; ///< the button-feedback object's behaviour
};

/// Adds the menu screens to the menu scene; called once by BuildMenuScene, after the frame is built.
void AddMenuScreens(Scene& scene, const MenuObjects& objects);

} // namespace tp
