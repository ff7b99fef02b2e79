#pragma once
// The player prefab: the monkey's body with its first-person controls, the
// main camera, the hands, the pick/drop controller and its HUD.
#include "engine/core/Scene.h"

namespace scenes {

// Builds it at the start outside the aircraft, near the security area,
// facing the aircraft (-Z).
void BuildPlayer(engine::Scene& scene);

}  // namespace scenes
