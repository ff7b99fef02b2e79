#pragma once
// The "MainMenu" scene's content: MainMenuScript's panels on "MenuCanvas",
// MG_MenuHandler's table on "PanelCanvas" above it, and the monkey
// turntable the carousel shows.
#include "engine/core/Scene.h"

namespace scenes::menu {

void BuildMenuScene(engine::Scene& scene);

}  // namespace scenes::menu
