#pragma once
// MainMenuScript's panels: the first-launch walk (avatar, flag, player
// info), the main menu, the selection chain, settings, exit and its loading
// panel. Each panel object is named after the script's field.
#include "engine/core/Transform.h"
#include "game/menus/MainMenuScript.h"

namespace scenes::menu {

game::MainMenuScript& BuildMainMenuPanels(engine::Transform& canvas);

}  // namespace scenes::menu
