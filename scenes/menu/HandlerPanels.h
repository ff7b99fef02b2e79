#pragma once
// MG_MenuHandler's table of seventeen panels ("mainMenuPanels0" to
// "mainMenuPanels16") with the mode selector, the chapter buttons and the
// monkey carousel.
#include "engine/core/Transform.h"
#include "game/menus/MG_MenuHandler.h"

namespace scenes::menu {

game::MG_MenuHandler& BuildHandlerPanels(engine::Transform& canvas);

}  // namespace scenes::menu
