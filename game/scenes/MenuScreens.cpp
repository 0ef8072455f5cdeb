// The menu screens are not built yet: the menu scene is its frame alone.
#include "game/scenes/MenuScreens.hpp"

namespace tp {

void AddMenuScreens(Scene&, const MenuObjects&) {}

} // namespace tp
