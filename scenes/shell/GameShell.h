#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// The gameplay scene's shell: MG_GameHandler, MG_UIManager and its six
// panels, the HUD (money, task line, guide line, pause), sky and music.
void BuildGameShell(engine::Scene& scene);

}  // namespace scenes
