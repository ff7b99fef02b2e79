#include "scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "scenes/gameplay/AirlinerLevel.h"
#include "scenes/gameplay/Player.h"
#include "scenes/gameplay/SandboxProps.h"
#include "scenes/shell/GameShell.h"

namespace scenes {

void BuildGameScene(engine::Scene& scene) {
    // Order matters: later builders find what earlier ones made by name.
    BuildGameShell(scene);
    BuildPlayer(scene);
    BuildAirlinerLevel(scene);
    BuildSandboxProps(scene);
}

}  // namespace scenes
