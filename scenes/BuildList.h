#pragma once
// The game's scenes in build order: 0 the splash, 1 "MainMenu", 2 "GameScene".
#include <vector>

#include "engine/core/SceneManager.h"

namespace scenes {

std::vector<engine::SceneDefinition> BuildList();

}  // namespace scenes
