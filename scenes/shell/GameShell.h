#pragma once
#include "engine/core/Scene.h"

namespace engine {
class GameObject;
}

namespace game {
class MG_GameHandler;
class MG_UIManager;
}  // namespace game

namespace scenes {

// What the shell builder hands to the builders after it.
struct ShellParts {
    game::MG_GameHandler* handler = nullptr;
    game::MG_UIManager* uiManager = nullptr;
    engine::GameObject* pauseUi = nullptr;  // panels0
};

// The gameplay scene's shell: MG_GameHandler, MG_UIManager and its six
// panels (named panels0..panels5 after the manager's field), the HUD
// (money, task line, guide line, pause), sky and music.
ShellParts BuildGameShell(engine::Scene& scene);

}  // namespace scenes
